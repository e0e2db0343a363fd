// The merge of a pulled payload into the local corpus, decided over a snapshot so that
// the rules are plain code: the newer `updatedAt` wins, an equal time keeps the local
// record, a deleted conversation, message or parked item never comes back, and a deleted
// conversation takes its messages and parked items with it.
import type { CorpusPlan, CorpusSnapshot, RecordTable, Removal, Tombstone, TombstoneCollection } from '../../store';
import { mergeSyncSettings } from './syncSettingsMerge';
import { SYNC_COLLECTIONS, syncTime, type SyncCollection } from './syncPayload';

type StoredRecord = { id: string; updatedAt?: unknown; conversationId?: unknown };
type Element = Record<string, unknown> & { id: string };

export interface SyncMergePlan {
  plan: CorpusPlan;
  /** When the merged settings point at another AI address: the address of the dropped key. */
  clearedKeyAddress?: string;
}

const tombstoneKey = (collection: TombstoneCollection, id: string) => `${collection}:${id}`;

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The corpus as the merge changes it, remembering what it touched. */
class WorkingCorpus {
  private readonly records = new Map<RecordTable, Map<string, StoredRecord>>();
  private readonly tombstones: Map<string, Tombstone>;
  private readonly touchedRecords = new Map<RecordTable, Set<string>>();
  private readonly touchedTombstones = new Set<string>();

  constructor(private readonly snapshot: CorpusSnapshot) {
    for (const { table } of SYNC_COLLECTIONS) {
      const rows = snapshot[table] as readonly StoredRecord[];
      this.records.set(table, new Map(rows.map((row) => [row.id, row])));
      this.touchedRecords.set(table, new Set());
    }
    this.tombstones = new Map(snapshot.tombstones.map((t) => [t.key, t]));
  }

  record(table: RecordTable, id: string): StoredRecord | undefined {
    return this.records.get(table)!.get(id);
  }

  recordsOf(table: RecordTable): StoredRecord[] {
    return [...this.records.get(table)!.values()];
  }

  putRecord(table: RecordTable, record: StoredRecord): void {
    this.records.get(table)!.set(record.id, record);
    this.touchedRecords.get(table)!.add(record.id);
  }

  deleteRecord(table: RecordTable, id: string): void {
    if (!this.records.get(table)!.delete(id)) return;
    this.touchedRecords.get(table)!.add(id);
  }

  tombstone(key: string): Tombstone | undefined {
    return this.tombstones.get(key);
  }

  tombstonesOf(collection: TombstoneCollection): Tombstone[] {
    return [...this.tombstones.values()].filter((t) => t.collection === collection);
  }

  putTombstone(tombstone: Tombstone): void {
    this.tombstones.set(tombstone.key, tombstone);
    this.touchedTombstones.add(tombstone.key);
  }

  dropTombstone(key: string): void {
    if (this.tombstones.delete(key)) this.touchedTombstones.add(key);
  }

  /** What to write so that the database ends as this working copy. */
  plan(): CorpusPlan {
    const put: Record<string, StoredRecord[]> = {};
    const remove: Record<string, Removal[]> = {};
    for (const { key: collection, table } of SYNC_COLLECTIONS) {
      const original = new Set((this.snapshot[table] as readonly StoredRecord[]).map((row) => row.id));
      const stored: StoredRecord[] = [];
      const removed: Removal[] = [];
      for (const id of this.touchedRecords.get(table)!) {
        const record = this.record(table, id);
        if (record) stored.push(record);
        else if (original.has(id)) {
          // Every deleted record keeps a tombstone; it is written below exactly as merged.
          const tombstone = this.tombstone(tombstoneKey(collection, id));
          removed.push({ id, at: tombstone?.updatedAt, cloudDeleted: tombstone?.cloudDeleted });
        }
      }
      if (stored.length > 0) put[table] = stored;
      if (removed.length > 0) remove[table] = removed;
    }
    const tombstones: Tombstone[] = [];
    const dropTombstones: string[] = [];
    const hadTombstone = new Set(this.snapshot.tombstones.map((t) => t.key));
    for (const key of this.touchedTombstones) {
      const tombstone = this.tombstones.get(key);
      if (tombstone) tombstones.push(tombstone);
      else if (hadTombstone.has(key)) dropTombstones.push(key);
    }
    return { put, remove, tombstones, dropTombstones };
  }
}

function mergeElement(corpus: WorkingCorpus, { key: collection, table, finalDeletion }: SyncCollection, element: Element) {
  const { id } = element;
  const key = tombstoneKey(collection, id);
  const r = syncTime(element.updatedAt);
  const existing = corpus.tombstone(key);
  const s = existing ? syncTime(existing.updatedAt) : -1;
  const local = corpus.record(table, id);
  const l = local ? syncTime(local.updatedAt) : -1;
  const isMarker = element.deleted === true;

  if (finalDeletion && existing && !isMarker) return;

  if ((collection === 'messages' || collection === 'parked') && typeof element.conversationId === 'string') {
    const conversationTombstone = corpus.tombstone(tombstoneKey('conversations', element.conversationId));
    if (conversationTombstone) {
      corpus.deleteRecord(table, id);
      const updatedAt = Math.max(r, syncTime(conversationTombstone.updatedAt), s);
      corpus.putTombstone({ key, collection, id, updatedAt });
      return;
    }
  }

  if (isMarker) {
    if (local && (finalDeletion || r >= l)) corpus.deleteRecord(table, id);
    if (r > s) {
      const tombstone: Tombstone = { key, collection, id, updatedAt: r };
      // The cloud sent this deletion, so it already knows.
      if (collection === 'conversations') tombstone.cloudDeleted = true;
      corpus.putTombstone(tombstone);
    }
    return;
  }

  if ((!local || r > l) && r > s) {
    const { deleted: _deleted, ...record } = element;
    corpus.putRecord(table, { ...record, updatedAt: r });
    // Only favourites and fixed contents get here with a tombstone: they may come back.
    if (existing) corpus.dropTombstone(key);
  }
}

/** Deletes every tombstoned conversation with its messages and parked items. */
function cascadeConversationDeletions(corpus: WorkingCorpus): void {
  const deletedAt = new Map(corpus.tombstonesOf('conversations').map((t) => [t.id, syncTime(t.updatedAt)]));
  for (const id of deletedAt.keys()) corpus.deleteRecord('conversations', id);
  const children = [
    { table: 'messages', collection: 'messages' },
    { table: 'parkedItems', collection: 'parked' },
  ] as const;
  for (const { table, collection } of children) {
    for (const item of corpus.recordsOf(table)) {
      const conversationDeletedAt = typeof item.conversationId === 'string' ? deletedAt.get(item.conversationId) : undefined;
      if (conversationDeletedAt === undefined) continue;
      const updatedAt = Math.max(conversationDeletedAt, syncTime(item.updatedAt));
      corpus.putTombstone({ key: tombstoneKey(collection, item.id), collection, id: item.id, updatedAt });
      corpus.deleteRecord(table, item.id);
    }
  }
}

/** What applying `payload` to the corpus `snapshot` writes; `payload` is taken as it came. */
export function planSyncMerge(snapshot: CorpusSnapshot, payload: unknown): SyncMergePlan {
  const incoming = isObject(payload) ? payload : {};
  const corpus = new WorkingCorpus(snapshot);
  for (const collection of SYNC_COLLECTIONS) {
    const elements = incoming[collection.key];
    if (!Array.isArray(elements)) continue;
    for (const element of elements) {
      if (isObject(element) && typeof element.id === 'string') mergeElement(corpus, collection, element as Element);
    }
  }
  cascadeConversationDeletions(corpus);

  const plan = corpus.plan();
  // Mirrors follow every deleted conversation, also one whose earlier removal failed.
  plan.dropMirrors = corpus.tombstonesOf('conversations').map((t) => t.id);
  const settings = mergeSyncSettings(snapshot.settings, incoming.settings);
  if (settings.record) plan.put = { ...plan.put, settings: [settings.record] };
  return { plan, clearedKeyAddress: settings.clearedKeyAddress };
}
