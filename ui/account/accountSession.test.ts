// Sign-in, sign-out and the start-up check against the real account service:
// the corpus database follows the signed-in account and nothing typed is lost.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { startAccountService, type AccountService } from '../../e2e/support/accountService';
import { conversationRepo, corpusDatabaseName, CorpusDatabase, currentDatabaseName, swapCorpusDatabase } from '../store';
import type { WorkbenchStore } from '../workbench/workbenchStore';
import { accountServiceOrigin, setAccountServiceOrigin } from './accountHttp';
import { createAccountStore } from './testAccountStore';
import { ACCOUNT_TOKEN_KEY } from './tokenStore';

let service: AccountService;
let store: WorkbenchStore;
let phoneSerial = 0;
// Each test signs in with numbers of its own, so every account starts empty.
const newPhone = () => `1390000${String(++phoneSerial).padStart(4, '0')}`;

beforeAll(async () => {
  service = await startAccountService();
  setAccountServiceOrigin(service.origin);
}, 60_000);
afterAll(() => service?.stop());

/** A new run of the app: a fresh store, `init` and the account check on what is stored. */
async function startApp(): Promise<WorkbenchStore> {
  const next = createAccountStore();
  // As at start-up: a switch may close the database the first load still reads;
  // that load's failure is dropped and the switch loads again.
  const firstLoad = next.getState().init().catch(() => undefined);
  await next.getState().initAccount();
  await firstLoad;
  return next;
}

beforeEach(async () => {
  localStorage.clear();
  await swapCorpusDatabase(null);
  store = await startApp();
});
afterEach(() => {
  vi.restoreAllMocks();
  setAccountServiceOrigin(service.origin);
});

async function signIn(phone: string) {
  await store.getState().accountSendSms(phone);
  await store.getState().accountLoginSms(phone, await service.nextCode(phone));
}

async function typeInNewConversation(title: string, text: string): Promise<string> {
  await store.getState().createConversation(title);
  store.getState().setDraft(text);
  return store.getState().activeId!;
}

describe('sign-in and sign-out', () => {
  it('moves to the account database and back, keeping the drafts of both', async () => {
    expect(store.getState().accountStatus).toBe('anonymous');
    const anonymousId = await typeInNewConversation('匿名', 'anonymous draft');
    const epoch = store.getState().dbEpoch;
    const phone = newPhone();

    await signIn(phone);
    const s = store.getState();
    expect([s.accountStatus, s.accountUser?.phone, s.ready]).toEqual(['authed', phone, true]);
    expect(currentDatabaseName()).toBe(corpusDatabaseName(s.accountUser!.centralUserId));
    expect(s.dbEpoch).toBe(epoch + 1);
    expect(s.conversations).toEqual([]);
    expect(store.kernel.hooks.isSignedIn()).toBe(true);
    expect(localStorage.getItem(ACCOUNT_TOKEN_KEY)).toBeTruthy();
    // The draft typed just before signing in reached the anonymous database.
    const anonymous = new CorpusDatabase('vesko-corpus');
    expect((await conversationRepo.get(anonymousId, anonymous))?.draft).toBe('anonymous draft');
    anonymous.close();

    const accountId = await typeInNewConversation('账号', 'account draft');
    await store.getState().accountLogout();
    expect([store.getState().accountStatus, store.getState().accountUser]).toEqual(['anonymous', null]);
    expect(currentDatabaseName()).toBe('vesko-corpus');
    expect(localStorage.getItem(ACCOUNT_TOKEN_KEY)).toBeNull();
    expect(store.getState().activeId).toBe(anonymousId);
    expect(store.getState().draft).toBe('anonymous draft');

    await signIn(phone);
    expect(store.getState().activeId).toBe(accountId);
    expect(store.getState().draft).toBe('account draft');
  });

  it('lets a newer sign-in overtake an older one, which touches nothing', async () => {
    const [first, second] = [newPhone(), newPhone()];
    await store.getState().accountSendSms(first);
    await store.getState().accountSendSms(second);
    const [firstCode, secondCode] = [await service.nextCode(first), await service.nextCode(second)];

    const older = store.getState().accountLoginSms(first, firstCode).then(
      () => 'signed in',
      (error: Error) => error.message,
    );
    await store.getState().accountLoginSms(second, secondCode);
    expect(await older).toMatch(/已被更新请求取代/);
    const s = store.getState();
    expect([s.accountStatus, s.accountUser?.phone, s.ready]).toEqual(['authed', second, true]);
    expect(currentDatabaseName()).toBe(corpusDatabaseName(s.accountUser!.centralUserId));
  });

  it('keeps a verified sign-in for a retry when the token cannot be saved', async () => {
    const phone = newPhone();
    await store.getState().accountSendSms(phone);
    const code = await service.nextCode(phone);
    const original = Storage.prototype.setItem;
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key, value) {
      if (key === ACCOUNT_TOKEN_KEY) throw new DOMException('quota', 'QuotaExceededError');
      original.call(this, key, value);
    });
    await expect(store.getState().accountLoginSms(phone, code)).rejects.toThrow('登录状态保存失败，请重试');
    expect([store.getState().accountStatus, store.getState().ready]).toEqual(['anonymous', true]);
    expect(currentDatabaseName()).toBe('vesko-corpus');

    // The service would refuse the used code again; the retry does not ask it.
    setItem.mockRestore();
    await store.getState().accountLoginSms(phone, code);
    expect(store.getState().accountUser?.phone).toBe(phone);
  });
});

describe('the start-up check', () => {
  it('signs out locally when the service rejects the stored token', async () => {
    localStorage.setItem(ACCOUNT_TOKEN_KEY, 'no-such-token');
    await swapCorpusDatabase('someone-else');
    store = await startApp();
    const s = store.getState();
    expect([s.accountStatus, s.accountStorageError, s.ready]).toEqual(['anonymous', null, true]);
    expect(localStorage.getItem(ACCOUNT_TOKEN_KEY)).toBeNull();
    expect(currentDatabaseName()).toBe('vesko-corpus');
  });

  it('keeps the stored session and the last database when the service is unreachable', async () => {
    const phone = newPhone();
    await signIn(phone);
    const accountDb = currentDatabaseName();
    const token = localStorage.getItem(ACCOUNT_TOKEN_KEY);

    setAccountServiceOrigin('http://127.0.0.1:1');
    store = await startApp();
    let s = store.getState();
    expect([s.accountStatus, s.accountStorageError, s.ready]).toEqual(['loading', '暂无法验证登录状态，点击重试', true]);
    expect(localStorage.getItem(ACCOUNT_TOKEN_KEY)).toBe(token);
    expect(currentDatabaseName()).toBe(accountDb);

    // The footer's retry, once the service answers again.
    setAccountServiceOrigin(service.origin);
    await store.getState().initAccount();
    s = store.getState();
    expect([s.accountStatus, s.accountStorageError, s.accountUser?.phone]).toEqual(['authed', null, phone]);
    expect(accountServiceOrigin()).toBe(service.origin);
  });
});

describe('display name', () => {
  it('renames the signed-in user and refuses a change overtaken by sign-out', async () => {
    await signIn(newPhone());
    const name = '测'.repeat(32);
    await store.getState().accountUpdateDisplayName(`  ${name}  `);
    expect(store.getState().accountUser?.nickname).toBe(name);

    const renaming = store.getState().accountUpdateDisplayName('新名字');
    const signingOut = store.getState().accountLogout();
    expect(store.getState().accountDisplayNameUpdating).toBe(false);
    await expect(renaming).rejects.toThrow('登录状态已改变，请重新修改用户名');
    await signingOut;
    expect(store.getState().accountUser).toBeNull();
  });
});
