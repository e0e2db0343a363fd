// Placeholder for the payload half of sync until it lands: the same signatures,
// an empty payload and no merge.
import type { CorpusDatabase } from '../../store';

export type SyncPayload = Record<string, unknown[] | undefined>;
export type SyncProgress = (done: number, total: number) => void;

export async function collectSyncPayload(_db: CorpusDatabase, _onProgress?: SyncProgress): Promise<SyncPayload> {
  return {};
}

export async function applySyncPayload(
  _payload: SyncPayload,
  _db: CorpusDatabase,
  _onProgress?: SyncProgress,
): Promise<void> {}
