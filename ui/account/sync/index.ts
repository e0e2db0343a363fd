export {
  LOCAL_ONLY_SETTINGS_FIELDS,
  SYNC_COLLECTIONS,
  SYNC_SETTINGS_ID,
  type DeletionMarker,
  type SyncCollection,
  type SyncPayload,
  type SyncSettings,
} from './syncPayload';
export { collectSyncPayload } from './collectSyncPayload';
export { applySyncPayload } from './applySyncPayload';
export { planSyncMerge, type SyncMergePlan } from './syncMerge';
