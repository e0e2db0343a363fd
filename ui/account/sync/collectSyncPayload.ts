// The whole corpus as a sync payload. Records that never got a time (an old import,
// say) are stamped now and the stamp is stored, so every device sees the same time.
import { SETTINGS_ID, type CorpusDatabase, type Tombstone } from '../../store';
import {
  SYNC_COLLECTIONS,
  SYNC_SETTINGS_ID,
  withoutLocalOnlyFields,
  type DeletionMarker,
  type SyncPayload,
  type SyncSettings,
} from './syncPayload';

type SyncProgress = (done: number, total: number) => void;
type StampedRecord = { id: string; updatedAt?: unknown };

async function stampedRecords(db: CorpusDatabase, table: string, now: number): Promise<StampedRecord[]> {
  const store = db.table<StampedRecord, string>(table);
  return db.transaction('rw', store, async () => {
    const records = await store.toArray();
    const unstamped = records.filter((record) => typeof record.updatedAt !== 'number');
    for (const record of unstamped) record.updatedAt = now;
    if (unstamped.length > 0) await store.bulkPut(unstamped);
    return records;
  });
}

async function settingsElement(db: CorpusDatabase, now: number): Promise<SyncSettings | undefined> {
  return db.transaction('rw', db.settings, async () => {
    const record = await db.settings.get(SETTINGS_ID);
    if (!record) return undefined;
    let updatedAt = record.updatedAt;
    if (typeof updatedAt !== 'number') {
      updatedAt = now;
      await db.settings.update(SETTINGS_ID, { updatedAt });
    }
    const { id: _id, updatedAt: _time, ...shared } = withoutLocalOnlyFields(record);
    return { ...shared, id: SYNC_SETTINGS_ID, updatedAt };
  });
}

function markerOf(tombstone: Tombstone): DeletionMarker {
  return { id: tombstone.id, updatedAt: tombstone.updatedAt, deleted: true };
}

/**
 * Every record of `db` with its time, the shared settings and one deletion marker per
 * tombstone. `onProgress` hears how many records are gathered, one collection at a time.
 */
export async function collectSyncPayload(db: CorpusDatabase, onProgress?: SyncProgress): Promise<SyncPayload> {
  const now = Date.now();
  let total = 0;
  if (onProgress) {
    const counts = await Promise.all(SYNC_COLLECTIONS.map(({ table }) => db.table(table).count()));
    total = counts.reduce((sum, n) => sum + n, 0) + (await db.tombstones.count());
  }
  let done = 0;
  const payload: Record<string, unknown[]> = {};
  for (const { key, table } of SYNC_COLLECTIONS) {
    payload[key] = await stampedRecords(db, table, now);
    done += payload[key].length;
    onProgress?.(done, total);
  }
  const settings = await settingsElement(db, now);
  if (settings) payload.settings = [settings];
  const tombstones = await db.tombstones.toArray();
  for (const tombstone of tombstones) {
    if (SYNC_COLLECTIONS.some(({ key }) => key === tombstone.collection)) payload[tombstone.collection].push(markerOf(tombstone));
  }
  onProgress?.(done + tombstones.length, total);
  return payload as SyncPayload;
}
