import { describe, expect, it, vi } from 'vitest';
import { conversationRepo, currentDatabase, currentDatabaseName, currentDatabaseUser, swapCorpusDatabase } from '../store';
import { suspendWorkbench } from './databaseSwitch';
import { createWorkbenchStore, type WorkbenchStore } from './workbenchStore';

let serial = 0;
const account = (label: string) => `switch-${label}-${Date.now().toString(36)}-${++serial}`;

/** Account A's database made current, loaded into a new store, with one conversation holding an unsaved draft. */
async function storeOnA(onSwitchStart = vi.fn()) {
  const a = account('a');
  await swapCorpusDatabase(a);
  const store = createWorkbenchStore({ onSwitchStart });
  await store.getState().init();
  await store.getState().createConversation('in A');
  const id = store.getState().activeId!;
  store.getState().setDraft('typed just before the switch');
  return { store, a, id, onSwitchStart };
}

const storedDraft = async (id: string) => (await conversationRepo.get(id, currentDatabase()))?.draft;

async function switchTo(store: WorkbenchStore, target: string) {
  const change = suspendWorkbench(store);
  try {
    await change.waitForWrites();
    await swapCorpusDatabase(target);
    return await change.load();
  } finally {
    change.end();
  }
}

describe('database switch', () => {
  it('empties the store, writes the old draft to the old database and loads the new one', async () => {
    const { store, a, id, onSwitchStart } = await storeOnA();
    const epoch = store.getState().dbEpoch;
    const b = account('b');

    const change = suspendWorkbench(store);
    expect(onSwitchStart).toHaveBeenCalledTimes(1);
    expect(store.getState()).toMatchObject({ ready: false, dbEpoch: epoch + 1, conversations: [], activeId: null, draft: '' });
    // editing is refused while the switch runs
    store.getState().setDraft('lost');
    expect(store.getState().draft).toBe('');

    await change.waitForWrites();
    await swapCorpusDatabase(b);
    expect(await change.load()).toBe(true);
    change.end();
    expect(currentDatabaseUser()).toBe(b);
    expect(store.getState().ready).toBe(true);
    expect(store.getState().conversations.map((c) => c.title)).not.toContain('in A');

    // the draft typed before the switch landed in A, and A loads it back
    expect(await switchTo(store, a)).toBe(true);
    expect(await storedDraft(id)).toBe('typed just before the switch');
    expect(store.getState()).toMatchObject({ activeId: id, draft: 'typed just before the switch' });
    store.getState().setDraft('editable again');
    expect(store.getState().draft).toBe('editable again');
  });

  it('a failed open rolls back to the previous database with the same conversation and unsaved drafts', async () => {
    const { store, a, id } = await storeOnA();
    const epoch = store.getState().dbEpoch;
    const change = suspendWorkbench(store);
    const reopen = vi.fn(() => swapCorpusDatabase(a));
    try {
      await change.waitForWrites();
      throw new Error('open failed');
    } catch {
      expect(await change.restore(reopen)).toBe(true);
    } finally {
      change.end();
    }
    // the previous database never closed, so nothing had to be reopened
    expect(reopen).not.toHaveBeenCalled();
    expect(currentDatabaseName()).toContain(a);
    expect(store.getState()).toMatchObject({ ready: true, dbEpoch: epoch + 1, activeId: id });
    expect(store.getState().draft).toBe('typed just before the switch');
  });

  it('a rollback after the target opened reopens the previous database', async () => {
    const { store, a, id } = await storeOnA();
    const epoch = store.getState().dbEpoch;
    const change = suspendWorkbench(store);
    await change.waitForWrites();
    await swapCorpusDatabase(account('target'));
    expect(await change.restore(() => swapCorpusDatabase(a))).toBe(true);
    change.end();
    expect(currentDatabaseUser()).toBe(a);
    expect(store.getState()).toMatchObject({ ready: true, dbEpoch: epoch + 2, activeId: id });
  });

  it('an overtaken switch knows it is no longer the newest and editing waits for the last one', async () => {
    const { store } = await storeOnA();
    const first = suspendWorkbench(store);
    const second = suspendWorkbench(store);
    expect(first.isNewest()).toBe(false);
    expect(second.isNewest()).toBe(true);
    first.end();
    first.end();
    expect(store.kernel.switchingDepth).toBe(1);
    await second.waitForWrites();
    expect(await second.load()).toBe(true);
    second.end();
    expect(store.kernel.switchingDepth).toBe(0);
  });
});
