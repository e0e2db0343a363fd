// A conversation deleted on another device of the account: the desktop app's
// pull removes it and its Markdown mirror file.
import { execFile } from 'node:child_process';
import { existsSync, readdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { ACCOUNT_SERVICE_ORIGIN } from '../../build-config.mts';
import { startAccountService, type AccountService } from '../support/accountService';
import { desktop } from './support/environment';
import { Session, waitFor } from './support/webdriver';

const run = promisify(execFile);
const phone = '13600005678';
const xpathButton = (text: string) => `//button[normalize-space()='${text}']`;

let service: AccountService;
let app: Session | undefined;

// The app is built for one service origin: the service listens there.
beforeAll(async () => {
  service = await startAccountService({ listen: new URL(ACCOUNT_SERVICE_ORIGIN).host, corsOrigins: ['lumaro://app'] });
}, 60_000);
afterAll(async () => {
  await app?.stop().catch(() => undefined);
  await service?.stop();
});

async function click(session: Session, xpath: string, timeout = 20_000) {
  await (await waitFor(() => session.find(xpath, 'xpath'), timeout)).click();
}

async function typeInto(session: Session, selector: string, text: string) {
  await (await waitFor(() => session.find(selector))).click();
  await session.typeKeys(text);
}

const conversationIds = (session: Session) =>
  session.executeAsync<string[]>(`
    const name = 'vesko-corpus-u-' + localStorage.getItem('vesko.activeDbUser');
    return await new Promise((resolve, reject) => {
      const open = indexedDB.open(name);
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const read = open.result.transaction('conversations').objectStore('conversations').getAllKeys();
        read.onsuccess = () => { open.result.close(); resolve(read.result); };
        read.onerror = () => reject(read.error);
      };
    });`);

async function sessionToken(): Promise<string> {
  const { stdout } = await run('secret-tool', ['lookup', 'service', 'vesko-corpus', 'account', 'account-session']);
  return stdout;
}

describe('sync in the desktop app', () => {
  it('removes the Markdown mirror of a conversation whose deletion it pulls', async () => {
    rmSync(desktop.dataDir, { recursive: true, force: true });
    app = await Session.start({ url: desktop.driverUrl, binary: desktop.binary });
    const session = app;
    await waitFor(async () => (await session.execute<string>('return document.readyState')) === 'complete');

    await click(session, xpathButton('新建对话'));
    await click(session, "//div[contains(@class,'account-footer')]/button");
    await typeInto(session, 'input[aria-label="手机号"]', phone);
    await click(session, xpathButton('获取验证码'));
    await typeInto(session, 'input[aria-label="验证码"]', await service.nextCode(phone));
    await click(session, "//div[@role='dialog']//button[@type='submit']");

    // A conversation of the account, with its mirror file.
    await click(session, xpathButton('新建对话'));
    await waitFor(async () => (await conversationIds(session)).length === 1, 20_000);
    const [id] = await conversationIds(session);
    await session.executeAsync(`await window.__lumaroNative.invoke('write_conversation_md', args[0]);`, [
      { id, title: '新对话', content: '# 新对话\n' },
    ]);
    const folder = join(desktop.dataDir, 'conversations');
    const mirrorName = readdirSync(folder).find((name) => name.endsWith(`${id}.md`));
    expect(mirrorName).toBeDefined();
    const mirror = join(folder, mirrorName!);

    // Another device of the account deletes it in the cloud.
    const deleted = await fetch(`${service.origin}/account/sync/delete-conversations`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${await sessionToken()}` },
      body: JSON.stringify({ ids: [id] }),
    });
    expect(deleted.status).toBe(200);

    // Switching sync on pulls the deletion.
    await click(session, "//button[@aria-label='设置']");
    await click(session, "//nav//button[normalize-space()='数据备份']");
    await click(session, "//button[@role='switch'][@aria-label='实时同步到云端']");
    await waitFor(async () => (await conversationIds(session)).length === 0, 30_000);
    await waitFor(async () => !existsSync(mirror), 20_000);
    expect(existsSync(mirror)).toBe(false);
  }, 120_000);
});
