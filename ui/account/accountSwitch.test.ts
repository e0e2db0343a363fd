// Switching corpus databases without the service: a target that cannot be opened
// puts the previous database back with the user's place and unsaved drafts.
import { beforeEach, describe, expect, it } from 'vitest';
import { currentDatabaseName, swapCorpusDatabase } from '../store';
import type { WorkbenchStore } from '../workbench/workbenchStore';
import { switchAccountDatabase, type SwitchContext } from './accountSwitch';
import { recoveryStatusOf } from './recovery';
import { createAccountStore } from './testAccountStore';

let store: WorkbenchStore;
let serial = 0;
const contextOf = (s: WorkbenchStore): SwitchContext => ({
  kernel: s.kernel,
  get: s.getState,
  set: s.setState,
  isOperationCurrent: () => true,
});

/** A database of a foreign schema: it opens, but loading it fails (no tables of ours). */
function blockDatabase(name: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open(name, 990);
    open.onsuccess = () => {
      open.result.close();
      resolve();
    };
    open.onerror = () => reject(open.error);
  });
}

beforeEach(async () => {
  serial += 1;
  await swapCorpusDatabase(`switch-home-${serial}`);
  store = createAccountStore();
  await store.getState().init();
});

describe('switchAccountDatabase', () => {
  it('opens and loads another account, and answers false when it is already open', async () => {
    const ctx = contextOf(store);
    const epoch = store.getState().dbEpoch;
    expect(await switchAccountDatabase(ctx, `switch-other-${serial}`)).toBe(true);
    expect([currentDatabaseName(), store.getState().ready, store.getState().dbEpoch]).toEqual([
      `vesko-corpus-u-switch-other-${serial}`,
      true,
      epoch + 1,
    ]);
    expect(store.getState().fixedVersions.length).toBeGreaterThan(0);
    expect(await switchAccountDatabase(ctx, `switch-other-${serial}`)).toBe(false);
    expect(store.getState().dbEpoch).toBe(epoch + 1);
  });

  it('restores the previous database, conversation and unsaved draft when the target cannot be loaded', async () => {
    await store.getState().createConversation('留下');
    const id = store.getState().activeId;
    store.getState().setDraft('还没保存的草稿');
    const home = currentDatabaseName();
    const epoch = store.getState().dbEpoch;
    await blockDatabase(`vesko-corpus-u-broken-${serial}`);

    const failure = await switchAccountDatabase(contextOf(store), `broken-${serial}`).catch((e: unknown) => e);
    expect(recoveryStatusOf(failure)).toBe('restored');
    const s = store.getState();
    expect([currentDatabaseName(), s.ready, s.activeId, s.draft, s.dbEpoch]).toEqual([
      home,
      true,
      id,
      '还没保存的草稿',
      // Once for the switch, once for reopening the previous database.
      epoch + 2,
    ]);
  });

  it('lets the newer of two overlapping switches win', async () => {
    const ctx = contextOf(store);
    const older = switchAccountDatabase(ctx, `first-${serial}`).catch((e: unknown) => e);
    await switchAccountDatabase(ctx, `second-${serial}`);
    expect(recoveryStatusOf(await older)).toBe('superseded');
    expect([currentDatabaseName(), store.getState().ready]).toEqual([`vesko-corpus-u-second-${serial}`, true]);
  });
});
