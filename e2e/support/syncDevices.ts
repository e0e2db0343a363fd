// Two devices of one account for the sync tests: each a browser context of its
// own (its own IndexedDB and preferences), its account requests carried to a
// service the test started, and a log of the sync requests it sent.
import type { Browser, BrowserContext, Page, Request } from 'playwright-core';
import { ACCOUNT_SERVICE_ORIGIN } from '../../build-config.mts';
import type { AccountService } from './accountService';
import { BASE_URL } from './config';

export interface SyncRequest {
  path: string;
  ids?: string[];
}

export interface Device {
  page: Page;
  context: BrowserContext;
  /** The sync requests sent so far, oldest first. */
  requests: SyncRequest[];
  close(): Promise<void>;
}

function syncRequestOf(request: Request): SyncRequest | null {
  const url = new URL(request.url());
  if (!url.pathname.startsWith('/account/sync/')) return null;
  const body = request.method() === 'POST' ? (request.postDataJSON() as { ids?: string[] } | null) : null;
  return { path: url.pathname.replace('/account/sync/', ''), ids: body?.ids };
}

export async function openDevice(browser: Browser, service: AccountService): Promise<Device> {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, baseURL: BASE_URL });
  await context.route(`${ACCOUNT_SERVICE_ORIGIN}/**`, (route) =>
    route.continue({ url: route.request().url().replace(ACCOUNT_SERVICE_ORIGIN, service.origin) }),
  );
  const requests: SyncRequest[] = [];
  context.on('request', (request) => {
    const entry = syncRequestOf(request);
    if (entry) requests.push(entry);
  });
  const page = await context.newPage();
  await page.goto('/');
  return { page, context, requests, close: () => context.close() };
}

/** Signs in with an SMS code through the account footer; the account's corpus then holds one conversation. */
export async function signIn(page: Page, service: AccountService, phone: string): Promise<void> {
  // The footer is part of the main window: a conversation of the signed-out corpus opens it.
  await page.getByRole('button', { name: '新建对话' }).click();
  await page.locator('.account-footer').getByRole('button', { name: '登录' }).click();
  const login = page.getByRole('dialog', { name: '登录' });
  await login.getByRole('textbox', { name: '手机号' }).fill(phone);
  await login.getByRole('button', { name: '获取验证码' }).click();
  await login.getByText('验证码已发送').waitFor();
  await login.getByRole('textbox', { name: '验证码' }).fill(await service.nextCode(phone));
  await login.getByRole('button', { name: '登录', exact: true }).click();
  await login.waitFor({ state: 'detached', timeout: 20_000 });
  // A new account's corpus is empty: its first conversation opens the main window.
  await page.getByRole('button', { name: '新建对话' }).click({ timeout: 20_000 });
  await page.locator('.account-footer').getByRole('button', { name: '打开用户资料' }).waitFor({ timeout: 20_000 });
}

/** Flips the switch "实时同步到云端" in the settings section "数据备份". */
export async function setSync(page: Page, on: boolean): Promise<void> {
  await page.getByRole('button', { name: '设置', exact: true }).click();
  await page.getByRole('navigation', { name: '设置分区' }).getByRole('button', { name: '数据备份' }).click();
  const toggle = page.getByRole('switch', { name: '实时同步到云端' });
  if ((await toggle.getAttribute('aria-checked')) !== String(on)) await toggle.click();
  await page.waitForFunction(
    (want) => document.querySelector('[role=switch][aria-label="实时同步到云端"]')?.getAttribute('aria-checked') === want,
    String(on),
  );
  await page.keyboard.press('Escape');
  await page.getByRole('dialog', { name: '设置' }).waitFor({ state: 'detached' });
}

type Row = Record<string, unknown> & { id: string };

/** Runs one IndexedDB request on the signed-in account's corpus database. */
function onAccountDatabase<T>(
  page: Page,
  table: string,
  work: { kind: 'all' } | { kind: 'put'; rows: Row[] },
): Promise<T> {
  return page.evaluate(
    ({ table, work }) =>
      new Promise<T>((resolve, reject) => {
        const open = indexedDB.open(`vesko-corpus-u-${localStorage.getItem('vesko.activeDbUser')}`);
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const tx = db.transaction(table, work.kind === 'all' ? 'readonly' : 'readwrite');
          const store = tx.objectStore(table);
          let result: unknown = undefined;
          if (work.kind === 'all') store.getAll().onsuccess = (e) => (result = (e.target as IDBRequest).result);
          else for (const row of work.rows) store.put(row);
          tx.oncomplete = () => {
            db.close();
            resolve(result as T);
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
    { table, work },
  );
}

export const accountRecords = <T = Row>(page: Page, table: string) =>
  onAccountDatabase<T[]>(page, table, { kind: 'all' });
export const putAccountRecords = (page: Page, table: string, rows: Row[]) =>
  onAccountDatabase<void>(page, table, { kind: 'put', rows });
