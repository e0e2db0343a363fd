// What starts sync on its own: store changes of the synced lists and settings,
// the network coming back, and a sign-in.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createWorkbenchStore } from '../../workbench/workbenchStore';
import { installSyncTriggers } from './syncTriggers';

let stop: () => void = () => undefined;
afterEach(() => stop());

function watchedStore() {
  const store = createWorkbenchStore();
  const schedulePush = vi.fn();
  const flushConversationDeletions = vi.fn(async () => undefined);
  store.setState({ schedulePush, flushConversationDeletions, accountStatus: 'anonymous' });
  stop = installSyncTriggers(store);
  return { store, schedulePush, flushConversationDeletions };
}

describe('sync triggers', () => {
  it.each(['conversations', 'messages', 'parked', 'favorites', 'fixedVersions'] as const)(
    'schedules a push when %s is replaced',
    (list) => {
      const { store, schedulePush } = watchedStore();
      store.setState({ [list]: [] });
      expect(schedulePush).toHaveBeenCalledTimes(1);
    },
  );

  it('schedules a push for new settings but not for other changes', () => {
    const { store, schedulePush } = watchedStore();
    store.setState({ toasts: [], syncStatus: 'syncing' });
    expect(schedulePush).not.toHaveBeenCalled();
    store.setState({ settings: { ...store.getState().settings } });
    expect(schedulePush).toHaveBeenCalledTimes(1);
  });

  it('pushes and sends pending deletions, unannounced, when the network comes back', () => {
    const { schedulePush, flushConversationDeletions } = watchedStore();
    window.dispatchEvent(new Event('online'));
    expect(schedulePush).toHaveBeenCalledTimes(1);
    expect(flushConversationDeletions).toHaveBeenCalledWith(false);
  });

  it('sends pending deletions once a sign-in completes', () => {
    const { store, flushConversationDeletions } = watchedStore();
    store.setState({ accountStatus: 'loading' });
    expect(flushConversationDeletions).not.toHaveBeenCalled();
    store.setState({ accountStatus: 'authed' });
    store.setState({ accountUser: { id: 'u', centralUserId: 'c' } });
    expect(flushConversationDeletions).toHaveBeenCalledTimes(1);
    expect(flushConversationDeletions).toHaveBeenCalledWith(false);
  });
});
