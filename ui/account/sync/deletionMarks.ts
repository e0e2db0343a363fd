// The conversation tombstones still to be deleted in the cloud, and the mark
// that says the cloud has deleted them.
import type { CorpusDatabase, Tombstone } from '../../store';

/** Conversation tombstones without `cloudDeleted`, in tombstone (key) order. */
export async function pendingCloudDeletions(db: CorpusDatabase): Promise<Tombstone[]> {
  const tombstones = await db.tombstones.where('collection').equals('conversations').toArray();
  return tombstones.filter((t) => !t.cloudDeleted);
}

/**
 * Marks the sent tombstones as deleted in the cloud, in one transaction; a
 * tombstone written again meanwhile (a newer time) stays pending.
 */
export function markCloudDeleted(db: CorpusDatabase, sent: readonly Tombstone[]): Promise<void> {
  return db.transaction('rw', db.tombstones, async () => {
    for (const t of sent) {
      const stored = await db.tombstones.get(t.key);
      if (stored && stored.updatedAt === t.updatedAt) await db.tombstones.put({ ...stored, cloudDeleted: true });
    }
  });
}

export function chunked<T>(items: readonly T[], size: number): T[][] {
  const chunks: T[][] = [];
  for (let at = 0; at < items.length; at += size) chunks.push(items.slice(at, at + size));
  return chunks;
}
