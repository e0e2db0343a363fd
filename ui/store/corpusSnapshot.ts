// The whole corpus at once, for the code that works on every table together:
// export and import now, the cloud sync merge later. Besides the repositories,
// this module is the only writer of the record tables.
//
//   readCorpus(db?)              → CorpusSnapshot: every table, read in one transaction
//   applyCorpusPlan(plan, db?, onProgress?)
//                                → AppliedCorpusPlan: one read-write transaction over
//                                  all seven tables; `plan` may be a function of the
//                                  snapshot read inside that same transaction
//
// A plan names what to store and what to delete; every deleted record leaves its
// tombstone. Removing a conversation does not cascade: a plan that removes one also
// lists its messages and parked items. After the commit, when the plan ran on the
// current database, the Markdown mirror of every removed conversation is deleted;
// records that were stored do not refresh the mirror (it follows their next change).
import type { Table } from 'dexie';
import { deleteMirror } from './mirror';
import { currentDatabase, type CorpusDatabase } from './database';
import type {
  AppSettings,
  Conversation,
  Favorite,
  FixedVersion,
  Message,
  ParkedItem,
  Tombstone,
  TombstoneCollection,
} from './types';

/** The record tables that hold user content, in the order export and sync list them. */
export const RECORD_TABLES = ['conversations', 'messages', 'parkedItems', 'fixedVersions', 'favorites'] as const;
export type RecordTable = (typeof RECORD_TABLES)[number];

/** The tombstone collection of each record table. */
export const TOMBSTONE_COLLECTION: Readonly<Record<RecordTable, TombstoneCollection>> = {
  conversations: 'conversations',
  messages: 'messages',
  parkedItems: 'parked',
  fixedVersions: 'fixedContents',
  favorites: 'favorites',
};

interface TableRecords {
  conversations: Conversation;
  messages: Message;
  parkedItems: ParkedItem;
  fixedVersions: FixedVersion;
  favorites: Favorite;
  settings: AppSettings;
}
type StoredTable = keyof TableRecords;

/** Every record of one database; each list in primary-key order. */
export interface CorpusSnapshot {
  conversations: Conversation[];
  messages: Message[];
  parkedItems: ParkedItem[];
  fixedVersions: FixedVersion[];
  favorites: Favorite[];
  /** The settings record `app`, when there is one. */
  settings: AppSettings | undefined;
  tombstones: Tombstone[];
}

/** Records per table, stored as they are (fields beyond the record types included). */
export type CorpusRecords = { readonly [T in StoredTable]?: readonly TableRecords[T][] };

/** A record to delete; its tombstone is stamped `at` (now by default). */
export interface Removal {
  id: string;
  at?: number;
  /** Conversation tombstones only: the cloud copy is already gone. */
  cloudDeleted?: boolean;
}

export interface CorpusPlan {
  /** Stored by primary key, replacing a record with the same key whole. */
  put?: CorpusRecords;
  /** Stored only where no record has the same key. */
  putIfAbsent?: CorpusRecords;
  /** Deleted by id (no effect when missing), each writing its tombstone. */
  remove?: { readonly [T in RecordTable]?: readonly Removal[] };
  /** Tombstones stored as given, without deleting anything. */
  tombstones?: readonly Tombstone[];
  /** Tombstone keys to delete (a record that may come back). */
  dropTombstones?: readonly string[];
  /** Conversations whose Markdown mirror goes too, besides the removed ones. */
  dropMirrors?: readonly string[];
}

/** Called as the writes of a plan go out: rows written so far, rows in the plan. */
export type PlanProgress = (done: number, total: number) => void;

// Large tables are written in slices so that progress can be shown between them.
const WRITE_SLICE = 1000;

/** Counts written rows for the progress callback; without one it does nothing. */
class WriteCounter {
  private done = 0;
  constructor(
    private readonly total: number,
    private readonly onProgress: PlanProgress | undefined,
  ) {
    onProgress?.(0, total);
  }
  add(rows: number): void {
    if (rows === 0 || !this.onProgress) return;
    this.done += rows;
    this.onProgress(this.done, this.total);
  }
}

function rowsIn(plan: CorpusPlan): number {
  const count = (records: CorpusRecords | undefined) =>
    Object.values(records ?? {}).reduce((sum, rows) => sum + (rows?.length ?? 0), 0);
  const removals = Object.values(plan.remove ?? {}).reduce((sum, rows) => sum + (rows?.length ?? 0), 0);
  return (
    count(plan.put) + count(plan.putIfAbsent) + removals + (plan.tombstones?.length ?? 0) + (plan.dropTombstones?.length ?? 0)
  );
}

async function inSlices<T>(rows: readonly T[], counter: WriteCounter, write: (slice: T[]) => Promise<unknown>) {
  for (let start = 0; start < rows.length; start += WRITE_SLICE) {
    const slice = rows.slice(start, start + WRITE_SLICE);
    await write(slice);
    counter.add(slice.length);
  }
}

export interface AppliedCorpusPlan {
  /** Records stored by `put` and `putIfAbsent`. */
  stored: number;
  removedConversationIds: string[];
}

function tablesOf(db: CorpusDatabase) {
  return [db.conversations, db.messages, db.parkedItems, db.fixedVersions, db.favorites, db.settings, db.tombstones];
}

function tableOf<T extends StoredTable>(db: CorpusDatabase, name: T): Table<TableRecords[T], string> {
  return db[name] as unknown as Table<TableRecords[T], string>;
}

async function readAll(db: CorpusDatabase): Promise<CorpusSnapshot> {
  const [conversations, messages, parkedItems, fixedVersions, favorites, settings, tombstones] = await Promise.all([
    db.conversations.toArray(),
    db.messages.toArray(),
    db.parkedItems.toArray(),
    db.fixedVersions.toArray(),
    db.favorites.toArray(),
    db.settings.get('app'),
    db.tombstones.toArray(),
  ]);
  return { conversations, messages, parkedItems, fixedVersions, favorites, settings, tombstones };
}

/** Every table of `db`, as one consistent picture. */
export function readCorpus(db: CorpusDatabase = currentDatabase()): Promise<CorpusSnapshot> {
  return db.transaction('r', tablesOf(db), () => readAll(db));
}

function entriesOf(records: CorpusRecords | undefined): [StoredTable, readonly { id: string }[]][] {
  return Object.entries(records ?? {}) as [StoredTable, readonly { id: string }[]][];
}

async function putAll(db: CorpusDatabase, records: CorpusRecords | undefined, counter: WriteCounter): Promise<number> {
  let stored = 0;
  for (const [name, rows] of entriesOf(records)) {
    await inSlices(rows, counter, (slice) => tableOf(db, name).bulkPut(slice as never[]));
    stored += rows.length;
  }
  return stored;
}

async function putWhereAbsent(db: CorpusDatabase, records: CorpusRecords | undefined, counter: WriteCounter): Promise<number> {
  let stored = 0;
  for (const [name, rows] of entriesOf(records)) {
    const table = tableOf(db, name);
    for (const row of rows) {
      counter.add(1);
      if ((await table.get(row.id)) !== undefined) continue;
      await table.put(row as never);
      stored += 1;
    }
  }
  return stored;
}

async function removeAll(db: CorpusDatabase, plan: CorpusPlan, counter: WriteCounter): Promise<string[]> {
  const now = Date.now();
  const removedConversations: string[] = [];
  for (const name of RECORD_TABLES) {
    const removals = plan.remove?.[name] ?? [];
    if (removals.length === 0) continue;
    const collection = TOMBSTONE_COLLECTION[name];
    await inSlices(removals, counter, async (slice) => {
      await tableOf(db, name).bulkDelete(slice.map((r) => r.id));
      await db.tombstones.bulkPut(
        slice.map((r): Tombstone => {
          const marker: Tombstone = { key: `${collection}:${r.id}`, collection, id: r.id, updatedAt: r.at ?? now };
          if (r.cloudDeleted) marker.cloudDeleted = true;
          return marker;
        }),
      );
    });
    if (name === 'conversations') removedConversations.push(...removals.map((r) => r.id));
  }
  return removedConversations;
}

/**
 * Applies `plan` to `db` in one read-write transaction over all seven tables: on any
 * failure nothing of it is stored and the failure goes to the caller. `onProgress`
 * hears how many of the plan's rows are written, between slices of writes.
 */
export async function applyCorpusPlan(
  plan: CorpusPlan | ((current: CorpusSnapshot) => CorpusPlan),
  db: CorpusDatabase = currentDatabase(),
  onProgress?: PlanProgress,
): Promise<AppliedCorpusPlan> {
  let mirrors: string[] = [];
  const applied = await db.transaction('rw', tablesOf(db), async () => {
    const steps = typeof plan === 'function' ? plan(await readAll(db)) : plan;
    const counter = new WriteCounter(rowsIn(steps), onProgress);
    await inSlices(steps.dropTombstones ?? [], counter, (keys) => db.tombstones.bulkDelete(keys));
    const stored = (await putAll(db, steps.put, counter)) + (await putWhereAbsent(db, steps.putIfAbsent, counter));
    const removedConversationIds = await removeAll(db, steps, counter);
    await inSlices(steps.tombstones ?? [], counter, (rows) => db.tombstones.bulkPut(rows));
    mirrors = [...new Set([...removedConversationIds, ...(steps.dropMirrors ?? [])])];
    return { stored, removedConversationIds };
  });
  // The mirror directory belongs to the current database only.
  if (db === currentDatabase()) for (const id of mirrors) deleteMirror(id);
  return applied;
}
