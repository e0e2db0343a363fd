// What starts sync besides the user: the network coming back, changes of the
// store's record lists and settings (a push 2500 ms after the last), and a
// sign-in (pending cloud deletions go out).
import type { WorkbenchState, WorkbenchStore } from '../../workbench/workbenchStore';

const WATCHED: readonly (keyof WorkbenchState)[] = [
  'conversations',
  'messages',
  'parked',
  'favorites',
  'fixedVersions',
  'settings',
];

/** Starts the watchers; the returned function stops them. */
export function installSyncTriggers(store: WorkbenchStore): () => void {
  const online = () => {
    const state = store.getState();
    state.schedulePush();
    void state.flushConversationDeletions(false);
  };
  globalThis.addEventListener?.('online', online);
  const unsubscribe = store.subscribe((state, previous) => {
    if (WATCHED.some((key) => state[key] !== previous[key])) state.schedulePush();
    if (state.accountStatus === 'authed' && previous.accountStatus !== 'authed') {
      void state.flushConversationDeletions(false);
    }
  });
  return () => {
    globalThis.removeEventListener?.('online', online);
    unsubscribe();
  };
}
