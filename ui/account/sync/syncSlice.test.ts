// The sync actions against the real account service: one pull and one more push
// when the service says this device is behind, the push debounce, a pull that a
// sign-out overtakes, and the cloud deletion of deleted conversations in chunks.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { startAccountService, type AccountService } from '../../../e2e/support/accountService';
import { deferred } from '../../lib/testDeferred';
import {
  CorpusDatabase,
  corpusDatabaseName,
  currentDatabase,
  defaultSettings,
  settingsRepo,
  swapCorpusDatabase,
  type Tombstone,
} from '../../store';
import type { WorkbenchStore } from '../../workbench/workbenchStore';
import { setAccountServiceOrigin } from '../accountHttp';
import { createAccountStore } from '../testAccountStore';
import { CLOUD_DELETED, CLOUD_DELETE_PENDING, PUSH_DELAY_MS, SIGN_IN_FIRST } from './syncSlice';
import { pushChanges } from './syncRequests';

let service: AccountService;
let phoneSerial = 0;
// Each test signs in with a number of its own, so every cloud account starts empty.
const newPhone = () => `1380000${String(++phoneSerial).padStart(4, '0')}`;

beforeAll(async () => {
  service = await startAccountService();
}, 60_000);
afterAll(() => service?.stop());
beforeEach(async () => {
  localStorage.clear();
  setAccountServiceOrigin(service.origin);
  await swapCorpusDatabase(null);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

/** A running app signed in to a new account; its own push timer stays off so requests can be counted. */
async function signedInStore(): Promise<WorkbenchStore> {
  const store = createAccountStore();
  const firstLoad = store.getState().init().catch(() => undefined);
  await store.getState().initAccount();
  await firstLoad;
  const phone = newPhone();
  await store.getState().accountSendSms(phone);
  await store.getState().accountLoginSms(phone, await service.nextCode(phone));
  store.setState({ schedulePush: () => undefined });
  return store;
}

/** Every request the page sends, by path, passing through to the service. */
function requestLog() {
  const original = globalThis.fetch;
  const log: { path: string; body: unknown }[] = [];
  const spy = vi.spyOn(globalThis, 'fetch').mockImplementation((input, init) => {
    const url = new URL(String(input));
    log.push({ path: url.pathname, body: init?.body ? JSON.parse(String(init.body)) : null });
    return original(input, init);
  });
  return { log, spy, original, paths: () => log.map((entry) => entry.path) };
}

const favorite = (id: string, title: string, updatedAt: number) => ({ id, title, content: title, order: 0, updatedAt });

/** Every toast shown from now on (they leave the store after a few seconds). */
function toastLog(store: WorkbenchStore) {
  const shown: { message: string; type: string }[] = [];
  store.subscribe((state, previous) => {
    for (const toast of state.toasts) if (!previous.toasts.includes(toast)) shown.push(toast);
  });
  return shown;
}

describe('cloudPush', { timeout: 60_000 }, () => {
  it('pulls once and pushes once more when the service says this device is behind', async () => {
    const store = await signedInStore();
    await store.getState().updateSettings({ cloudSyncEnabled: true });
    // Another device of the account pushed first, so this device's version 0 is behind.
    await pushChanges({ favorites: [favorite('from-other', '别处的收藏', 1000)] }, 0);
    const requests = requestLog();

    await store.getState().cloudPush();

    expect(requests.paths()).toEqual(['/account/sync/push', '/account/sync/pull', '/account/sync/push']);
    expect(requests.log[2].body).toMatchObject({ baseVer: store.getState().syncVer });
    expect(store.getState().syncVer).toBeGreaterThan(0);
    expect(store.getState().syncStatus).toBe('synced');
    expect(store.getState().favorites.map((f) => f.id)).toContain('from-other');
  });

  it('leaves a pull that a sign-out overtook without writing anywhere', async () => {
    const store = await signedInStore();
    const accountDb = corpusDatabaseName(store.getState().accountUser!.centralUserId);
    await store.getState().updateSettings({ cloudSyncEnabled: true });
    await pushChanges({ favorites: [favorite('late', '迟到的收藏', 1000)] }, 0);
    const gate = deferred();
    const reached = deferred();
    const original = globalThis.fetch;
    vi.spyOn(globalThis, 'fetch').mockImplementation(async (input, init) => {
      if (String(input).includes('/account/sync/pull')) {
        reached.resolve();
        await gate.promise;
      }
      return original(input, init);
    });

    const toasts = toastLog(store);
    const pull = store.getState().cloudPull();
    await reached.promise;
    await store.getState().accountLogout();
    gate.resolve();
    await pull;

    expect(store.getState()).toMatchObject({ accountStatus: 'anonymous', syncStatus: 'idle', syncVer: 0 });
    expect(toasts).toEqual([]);
    expect(store.getState().favorites.map((f) => f.id)).not.toContain('late');
    const account = new CorpusDatabase(accountDb);
    expect(await account.favorites.get('late')).toBeUndefined();
    account.close();
  });
});

describe('setCloudSyncEnabled', { timeout: 60_000 }, () => {
  it("takes the account's settings on a device that switches sync on, and keeps its own switch", async () => {
    const store = await signedInStore();
    const { aiApiKey, aiKeyVerified, aiKeyBaseUrl, aiModelCatalog, cloudSyncEnabled, ...shared } = defaultSettings();
    void [aiApiKey, aiKeyVerified, aiKeyBaseUrl, aiModelCatalog, cloudSyncEnabled];
    await pushChanges({ settings: [{ ...shared, id: 'settings', enterBehavior: 'none', updatedAt: 5000 }] }, 0);

    await store.getState().setCloudSyncEnabled(true);

    expect(store.getState().syncStatus).toBe('synced');
    expect(store.getState().settings).toMatchObject({ enterBehavior: 'none', cloudSyncEnabled: true });
  });

  it('refuses to switch on without a sign-in', async () => {
    const store = createAccountStore();
    await store.getState().init();
    store.setState({ accountStatus: 'anonymous' });
    const toasts = toastLog(store);

    await store.getState().setCloudSyncEnabled(true);

    expect(toasts.map((t) => t.message)).toEqual([SIGN_IN_FIRST]);
    expect((await settingsRepo.get(currentDatabase())).cloudSyncEnabled).toBe(false);
  });
});

describe('schedulePush', () => {
  function signedInWithSyncOn() {
    const store = createAccountStore();
    const cloudPush = vi.fn(async () => undefined);
    store.setState({
      accountStatus: 'authed',
      accountUser: { id: 'u1', centralUserId: 'c1' },
      settings: { ...store.getState().settings, cloudSyncEnabled: true },
      cloudPush,
    });
    return { store, cloudPush };
  }

  it('pushes once, 2500 ms after the last of a burst of changes', () => {
    vi.useFakeTimers();
    const { store, cloudPush } = signedInWithSyncOn();
    for (let i = 0; i < 3; i++) {
      store.getState().schedulePush();
      vi.advanceTimersByTime(PUSH_DELAY_MS - 1);
    }
    expect(cloudPush).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(cloudPush).toHaveBeenCalledTimes(1);
  });

  it('waits another 2500 ms while a sync runs', () => {
    vi.useFakeTimers();
    const { store, cloudPush } = signedInWithSyncOn();
    store.setState({ syncStatus: 'syncing' });
    store.getState().schedulePush();
    vi.advanceTimersByTime(PUSH_DELAY_MS * 2);
    expect(cloudPush).not.toHaveBeenCalled();
    store.setState({ syncStatus: 'synced' });
    vi.advanceTimersByTime(PUSH_DELAY_MS);
    expect(cloudPush).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['sync is off', { settingsOn: false, status: 'authed' as const }],
    ['nobody is signed in', { settingsOn: true, status: 'anonymous' as const }],
  ])('arms nothing when %s', (_name, { settingsOn, status }) => {
    vi.useFakeTimers();
    const { store, cloudPush } = signedInWithSyncOn();
    store.setState({ accountStatus: status, settings: { ...store.getState().settings, cloudSyncEnabled: settingsOn } });
    store.getState().schedulePush();
    vi.advanceTimersByTime(PUSH_DELAY_MS * 2);
    expect(cloudPush).not.toHaveBeenCalled();
  });
});

describe('flushConversationDeletions', { timeout: 60_000 }, () => {
  const tombstone = (id: string, updatedAt = 1000): Tombstone => ({
    key: `conversations:${id}`,
    collection: 'conversations',
    id,
    updatedAt,
  });
  const pendingIds = async () =>
    (await currentDatabase().tombstones.toArray()).filter((t) => !t.cloudDeleted).map((t) => t.id);

  it('sends 2 500 deletions in requests of 1000, 1000 and 500 and marks them all, without a toast', async () => {
    const store = await signedInStore();
    const ids = Array.from({ length: 2500 }, (_, i) => `c${String(i).padStart(4, '0')}`);
    await currentDatabase().tombstones.bulkPut(ids.map((id) => tombstone(id)));
    const requests = requestLog();
    const toasts = toastLog(store);

    await store.getState().flushConversationDeletions(false);

    const sent = requests.log.filter((r) => r.path === '/account/sync/delete-conversations');
    expect(sent.map((r) => (r.body as { ids: string[] }).ids.length)).toEqual([1000, 1000, 500]);
    expect(sent.flatMap((r) => (r.body as { ids: string[] }).ids)).toEqual(ids);
    expect(await pendingIds()).toEqual([]);
    expect(toasts).toEqual([]);
  });

  it('sends again a deletion renewed while its request ran, and one made meanwhile', async () => {
    const store = await signedInStore();
    const db = currentDatabase();
    await db.tombstones.bulkPut(['a', 'b', 'c'].map((id) => tombstone(id)));
    const gate = deferred();
    const requests = requestLog();
    requests.spy.mockImplementationOnce(async (input, init) => {
      requests.log.push({ path: new URL(String(input)).pathname, body: JSON.parse(String(init?.body)) });
      await gate.promise;
      return requests.original(input, init);
    });

    const toasts = toastLog(store);
    const flush = store.getState().flushConversationDeletions(true);
    await vi.waitFor(() => expect(requests.log).toHaveLength(1));
    await db.tombstones.bulkPut([tombstone('b', 2000), tombstone('d')]);
    // A second flush of the same database while the first runs does nothing.
    await store.getState().flushConversationDeletions(true);
    gate.resolve();
    await flush;

    expect(requests.log.map((r) => (r.body as { ids: string[] }).ids)).toEqual([
      ['a', 'b', 'c'],
      ['b', 'd'],
    ]);
    expect(await pendingIds()).toEqual([]);
    expect(toasts.map((t) => t.message)).toEqual([CLOUD_DELETED, CLOUD_DELETED]);
  });

  it('keeps deletions pending and says so when the service cannot be reached', async () => {
    const store = await signedInStore();
    await currentDatabase().tombstones.bulkPut([tombstone('x')]);
    setAccountServiceOrigin('http://127.0.0.1:9');
    const toasts = toastLog(store);

    await store.getState().flushConversationDeletions(true);

    expect(await pendingIds()).toEqual(['x']);
    expect(toasts).toEqual([expect.objectContaining({ message: CLOUD_DELETE_PENDING, type: 'error' })]);
  });
});
