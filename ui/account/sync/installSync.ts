// Gives a workbench store its sync fields and actions and returns the hooks
// sync adds to the store's features.
import type { WorkbenchHooks } from '../../workbench/featureHooks';
import type { WorkbenchStore } from '../../workbench/workbenchStore';
import { createSyncSlice, type SyncBookkeeping } from './syncSlice';
import { installSyncTriggers } from './syncTriggers';

export function installSync(store: WorkbenchStore): Partial<WorkbenchHooks> {
  const bookkeeping: { current?: SyncBookkeeping } = {};
  store.setState(createSyncSlice(store.kernel, bookkeeping)(store.setState, store.getState, store));
  let watching = false;
  return {
    onSwitchStart: () => bookkeeping.current?.onSwitchStart(),
    onFirstLoad() {
      if (watching) return;
      watching = true;
      installSyncTriggers(store);
    },
    onConversationsDeleted: (announce) => store.getState().flushConversationDeletions(announce),
  };
}
