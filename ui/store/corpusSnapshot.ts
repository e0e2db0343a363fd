// The whole corpus at once, for the code that works on every table together:
// export and import now, the cloud sync merge later. Besides the repositories,
// this module is the only writer of the record tables.
//
//   readCorpus(db?)              → CorpusSnapshot: every table, read in one transaction
//   applyCorpusPlan(plan, db?)   → AppliedCorpusPlan: one read-write transaction over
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

async function putAll(db: CorpusDatabase, records: CorpusRecords | undefined): Promise<number> {
  let stored = 0;
  for (const [name, rows] of entriesOf(records)) {
    if (rows.length === 0) continue;
    await tableOf(db, name).bulkPut(rows as never[]);
    stored += rows.length;
  }
  return stored;
}

async function putWhereAbsent(db: CorpusDatabase, records: CorpusRecords | undefined): Promise<number> {
  let stored = 0;
  for (const [name, rows] of entriesOf(records)) {
    const table = tableOf(db, name);
    for (const row of rows) {
      if ((await table.get(row.id)) !== undefined) continue;
      await table.put(row as never);
      stored += 1;
    }
  }
  return stored;
}

async function removeAll(db: CorpusDatabase, plan: CorpusPlan): Promise<string[]> {
  const now = Date.now();
  const removedConversations: string[] = [];
  for (const name of RECORD_TABLES) {
    const removals = plan.remove?.[name] ?? [];
    if (removals.length === 0) continue;
    const collection = TOMBSTONE_COLLECTION[name];
    await tableOf(db, name).bulkDelete(removals.map((r) => r.id));
    await db.tombstones.bulkPut(
      removals.map((r): Tombstone => {
        const marker: Tombstone = { key: `${collection}:${r.id}`, collection, id: r.id, updatedAt: r.at ?? now };
        if (r.cloudDeleted) marker.cloudDeleted = true;
        return marker;
      }),
    );
    if (name === 'conversations') removedConversations.push(...removals.map((r) => r.id));
  }
  return removedConversations;
}

/**
 * Applies `plan` to `db` in one read-write transaction over all seven tables: on any
 * failure nothing of it is stored and the failure goes to the caller.
 */
export async function applyCorpusPlan(
  plan: CorpusPlan | ((current: CorpusSnapshot) => CorpusPlan),
  db: CorpusDatabase = currentDatabase(),
): Promise<AppliedCorpusPlan> {
  const applied = await db.transaction('rw', tablesOf(db), async () => {
    const steps = typeof plan === 'function' ? plan(await readAll(db)) : plan;
    if (steps.dropTombstones?.length) await db.tombstones.bulkDelete([...steps.dropTombstones]);
    const stored = (await putAll(db, steps.put)) + (await putWhereAbsent(db, steps.putIfAbsent));
    const removedConversationIds = await removeAll(db, steps);
    if (steps.tombstones?.length) await db.tombstones.bulkPut([...steps.tombstones]);
    return { stored, removedConversationIds };
  });
  // The mirror directory belongs to the current database only.
  if (db === currentDatabase()) for (const id of applied.removedConversationIds) deleteMirror(id);
  return applied;
}
