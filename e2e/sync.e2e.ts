// Cloud sync between two devices of one account for real: two browser profiles
// signed in to the same account. Without LUMARO_SYNC_DATABASE both talk to one
// lumaro-server on SQLite; with it (a PostgreSQL URI) each device talks to its
// own lumaro-server instance, both on that one database.
import { chromium, type Browser, type Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { startAccountService, type AccountService } from './support/accountService';
import { BASE_URL } from './support/config';
import {
  accountRecords,
  openDevice,
  putAccountRecords,
  setSync,
  signIn,
  type Device,
  type SyncRequest,
} from './support/syncDevices';
import { until } from './support/workbench';

const sharedDatabase = process.env.LUMARO_SYNC_DATABASE;
let browser: Browser;
let serviceA: AccountService;
let serviceB: AccountService;
const devices: Device[] = [];
let phoneSerial = 0;
const newPhone = () => `1360${String(Date.now() % 10_000).padStart(4, '0')}${String(++phoneSerial).padStart(3, '0')}`;

beforeAll(async () => {
  const options = { corsOrigins: [BASE_URL], database: sharedDatabase };
  serviceA = await startAccountService(options);
  serviceB = sharedDatabase ? await startAccountService(options) : serviceA;
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
}, 60_000);
afterEach(async () => {
  await Promise.all(devices.splice(0).map((d) => d.close()));
});
afterAll(async () => {
  await browser?.close();
  await serviceA?.stop();
  if (serviceB !== serviceA) await serviceB?.stop();
});

/** Two devices signed in to one new account; `syncOn` says on which sync gets switched on. */
async function twoDevices(syncOn = { a: true, b: true }) {
  const phone = newPhone();
  const a = await openDevice(browser, serviceA);
  const b = await openDevice(browser, serviceB);
  devices.push(a, b);
  await signIn(a.page, serviceA, phone);
  if (syncOn.a) await setSync(a.page, true);
  await signIn(b.page, serviceB, phone);
  if (syncOn.b) await setSync(b.page, true);
  return { a, b };
}

const paths = (requests: SyncRequest[]) => requests.map((r) => r.path);
const lastIndexOf = (requests: SyncRequest[], path: string) => paths(requests).lastIndexOf(path);

/** Waits until the device has pushed after its latest pull (the push that follows every applied pull). */
async function pushedAfterPull(device: Device) {
  await until(async () => lastIndexOf(device.requests, 'push') > lastIndexOf(device.requests, 'pull'), true, 30_000);
}

/** Reloads the device (each start pulls) until `check` holds on what it stored. */
async function pullUntil(device: Device, check: () => Promise<boolean>): Promise<void> {
  const deadline = Date.now() + 60_000;
  for (;;) {
    const pulls = paths(device.requests).filter((p) => p === 'pull').length;
    await device.page.reload();
    await until(async () => paths(device.requests).filter((p) => p === 'pull').length > pulls, true, 20_000);
    // The pull's merge lands after its answer: poll the stored records, then pull again.
    const received = await until(check, true, 5000).then(
      () => true,
      () => false,
    );
    if (received) return;
    if (Date.now() > deadline) throw new Error('the device never received the change');
  }
}

interface Stored {
  id: string;
  title?: string;
  content?: string;
  conversationId?: string;
  updatedAt: number;
}
const ids = (rows: Stored[]) => rows.map((r) => r.id).sort();

/** Creates a conversation through the column and gives its id. */
async function newConversationOn(device: Device): Promise<string> {
  const before = ids(await accountRecords<Stored>(device.page, 'conversations'));
  await device.page.getByRole('button', { name: '新建', exact: true }).click();
  let created: string[] = [];
  await until(
    async () => {
      created = ids(await accountRecords<Stored>(device.page, 'conversations')).filter((id) => !before.includes(id));
      return created.length;
    },
    1,
    15_000,
  );
  return created[0];
}

/** Deletes a conversation for good through its menu in the column. */
async function deleteConversationOn(page: Page, id: string): Promise<void> {
  await page.locator(`[data-conversation-id="${id}"] .conversation-title`).click({ button: 'right' });
  await page.getByRole('menuitem', { name: '删除' }).click();
  await page.getByRole('button', { name: '永久删除' }).click();
}

const conversationIdsOn = async (device: Device) => ids(await accountRecords<Stored>(device.page, 'conversations'));

describe('cloud sync between two devices', { timeout: 240_000 }, () => {
  it('carries an edit to the other device and keeps the newer edit of a favourite on both', async () => {
    const { a, b } = await twoDevices();

    const created = await newConversationOn(a);
    await pullUntil(b, async () => (await conversationIdsOn(b)).includes(created));
    await pushedAfterPull(b);

    // The same favourite edited on both; B's edit is the newer one.
    const favorite = { id: 'shared-favorite', title: '共享', order: 99_000 };
    await putAccountRecords(a.page, 'favorites', [{ ...favorite, content: 'A 的版本', updatedAt: 2000 }]);
    const beforeReload = a.requests.length;
    await a.page.reload();
    await until(async () => paths(a.requests.slice(beforeReload)).includes('pull'), true, 20_000);
    await pushedAfterPull(a);
    await putAccountRecords(b.page, 'favorites', [{ ...favorite, content: 'B 的版本', updatedAt: 3000 }]);

    // B is now behind the cloud: its next push is answered stale, so it pulls once and pushes again.
    const from = b.requests.length;
    await newConversationOn(b);
    await until(async () => paths(b.requests.slice(from)).filter((p) => p === 'push').length >= 2, true, 30_000);
    expect(paths(b.requests.slice(from)).slice(0, 3)).toEqual(['push', 'pull', 'push']);

    const sharedOn = async (device: Device) =>
      (await accountRecords<Stored>(device.page, 'favorites')).find((f) => f.id === favorite.id)?.content;
    await pullUntil(a, async () => (await sharedOn(a)) === 'B 的版本');
    expect(await sharedOn(b)).toBe('B 的版本');
  });

  it('removes on B a conversation deleted on A while B edited it, and never brings it back on A', async () => {
    const { a, b } = await twoDevices();
    const conversation = await newConversationOn(a);
    await pullUntil(b, async () => (await conversationIdsOn(b)).includes(conversation));

    // B edits it, adds a message and a parked item, and pushes its live copy first.
    const later = Date.now() + 60_000;
    const onB = (await accountRecords<Stored>(b.page, 'conversations')).find((c) => c.id === conversation)!;
    await putAccountRecords(b.page, 'conversations', [{ ...onB, title: 'B 改过', updatedAt: later }]);
    const child = { conversationId: conversation, createdAt: later, updatedAt: later, order: 1000 };
    await putAccountRecords(b.page, 'messages', [{ ...child, id: 'message-on-b', content: 'B 的消息', starred: false }]);
    await putAccountRecords(b.page, 'parkedItems', [
      { ...child, id: 'parked-on-b', content: 'B 挂起', title: 'B 挂起', pinned: false },
    ]);
    const beforeReload = b.requests.length;
    await b.page.reload();
    await until(async () => paths(b.requests.slice(beforeReload)).includes('push'), true, 30_000);

    // A deletes it for good.
    await deleteConversationOn(a.page, conversation);
    await until(async () => paths(a.requests).includes('delete-conversations'), true, 15_000);

    // A pulls B's newer live copy: its tombstone keeps the conversation deleted.
    const aPulls = a.requests.length;
    await a.page.reload();
    await until(async () => paths(a.requests.slice(aPulls)).includes('pull'), true, 20_000);
    await pushedAfterPull(a);
    expect(await conversationIdsOn(a)).not.toContain(conversation);

    // B pulls the deletion: the conversation, its message and its parked item are gone, with tombstones.
    await pullUntil(b, async () => !(await conversationIdsOn(b)).includes(conversation));
    const ofConversation = (rows: Stored[]) => rows.filter((r) => r.conversationId === conversation);
    expect(ofConversation(await accountRecords<Stored>(b.page, 'messages'))).toEqual([]);
    expect(ofConversation(await accountRecords<Stored>(b.page, 'parkedItems'))).toEqual([]);
    const tombstones = (await accountRecords<{ key: string }>(b.page, 'tombstones')).map((t) => t.key);
    expect(tombstones).toEqual(
      expect.arrayContaining([
        `conversations:${conversation}`,
        'messages:message-on-b',
        'parked:parked-on-b',
      ]),
    );
    await pushedAfterPull(b);
    await pullUntil(a, async () => true);
    expect(await conversationIdsOn(a)).not.toContain(conversation);
  });

  it('sends 2 500 conversation deletions made offline in three requests when the network returns, without a toast', async () => {
    const { a } = await twoDevices({ a: false, b: false });
    const shown = await recordToasts(a.page);
    await a.context.setOffline(true);
    const deleted = Array.from({ length: 2500 }, (_, i) => `offline-${String(i).padStart(4, '0')}`);
    await putAccountRecords(
      a.page,
      'tombstones',
      deleted.map((id) => ({ key: `conversations:${id}`, collection: 'conversations', id, updatedAt: 1000 })),
    );
    await a.context.setOffline(false);

    await until(
      async () => (await accountRecords<{ cloudDeleted?: boolean }>(a.page, 'tombstones')).every((t) => t.cloudDeleted),
      true,
      30_000,
    );
    const sent = a.requests.filter((r) => r.path === 'delete-conversations');
    expect(sent.map((r) => r.ids?.length)).toEqual([1000, 1000, 500]);
    expect(await shown()).toEqual([]);
  });

  it('stops pulling and pushing when sync is switched off, while deletions still reach the service', async () => {
    const { a, b } = await twoDevices();
    await setSync(b.page, false);
    const from = b.requests.length;

    const conversation = await newConversationOn(b);
    await deleteConversationOn(b.page, conversation);
    await b.page.getByText('本地及云端内容已永久删除').waitFor({ timeout: 15_000 });
    expect(paths(b.requests.slice(from))).toEqual(['delete-conversations']);

    // The cloud knows the deletion: A's next pull brings its marker.
    await pullUntil(a, async () =>
      (await accountRecords<{ key: string }>(a.page, 'tombstones')).some(
        (t) => t.key === `conversations:${conversation}`,
      ),
    );
  });
});

/** Starts recording the texts of every toast shown from now on. */
async function recordToasts(page: Page): Promise<() => Promise<string[]>> {
  await page.evaluate(() => {
    const seen: string[] = [];
    (window as unknown as { __toasts: string[] }).__toasts = seen;
    new MutationObserver((changes) => {
      for (const change of changes)
        for (const node of change.addedNodes)
          if (node instanceof HTMLElement && node.matches('.toast')) seen.push(node.textContent ?? '');
    }).observe(document.body, { childList: true, subtree: true });
  });
  return () => page.evaluate(() => (window as unknown as { __toasts: string[] }).__toasts);
}
