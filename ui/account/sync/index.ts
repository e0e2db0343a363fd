export { installSync } from './installSync';
export { type SyncSlice, type SyncStatus, type SyncCount } from './syncSlice';
