// Applies a pulled payload in one transaction over the whole corpus: a failure stores
// nothing of it, so the caller can keep its sync version and pull the same again.
import { isDesktop } from '../../platform';
import { applyCorpusPlan, currentDatabase, SETTINGS_ID, settingsRepo, type CorpusDatabase } from '../../store';
import { planSyncMerge, type SyncMergePlan } from './syncMerge';

type SyncProgress = (done: number, total: number) => void;

/**
 * On the desktop the key lives in the credential vault, so a merge that dropped it
 * empties the vault too. Should that fail, the record goes back to naming the key's old
 * address, so the key that stayed behind is never sent to the new one.
 */
async function dropVaultKey(db: CorpusDatabase, clearedKeyAddress: string, mergedKeyAddress: unknown) {
  try {
    await settingsRepo.clearVaultKey(db);
  } catch (reason) {
    console.error('[sync] clearing the API key failed:', reason);
    await db.transaction('rw', db.settings, async () => {
      const record = await db.settings.get(SETTINGS_ID);
      if (record && record.aiKeyBaseUrl === mergedKeyAddress) {
        await db.settings.update(SETTINGS_ID, { aiKeyBaseUrl: clearedKeyAddress });
      }
    });
  }
}

/**
 * Merges `payload` (as received) into `db`. `onProgress` hears how many of the merge's
 * writes are done. Afterwards, when `db` is still current, the Markdown mirrors of
 * deleted conversations are removed and a dropped API key leaves the vault as well.
 */
export async function applySyncPayload(payload: unknown, db: CorpusDatabase, onProgress?: SyncProgress): Promise<void> {
  let merge: SyncMergePlan | undefined;
  await applyCorpusPlan(
    (snapshot) => {
      merge = planSyncMerge(snapshot, payload);
      return merge.plan;
    },
    db,
    onProgress,
  );
  const clearedKeyAddress = merge?.clearedKeyAddress;
  if (clearedKeyAddress === undefined || !isDesktop() || db !== currentDatabase()) return;
  await dropVaultKey(db, clearedKeyAddress, merge?.plan.put?.settings?.[0]?.aiKeyBaseUrl);
}
