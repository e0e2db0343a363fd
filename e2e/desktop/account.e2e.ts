// The session token in the desktop app lives in the Secret Service: the app starts
// signed in after a restart, and a locked keyring shows the footer's retry text.
import { execFile } from 'node:child_process';
import { rmSync } from 'node:fs';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { ACCOUNT_SERVICE_ORIGIN } from '../../build-config.mts';
import { startAccountService, type AccountService } from '../support/accountService';
import { desktop } from './support/environment';
import { Session, waitFor } from './support/webdriver';

const run = promisify(execFile);
const APP_ORIGIN = 'lumaro://app';
const phone = '13600001234';

let service: AccountService;
let session: Session | undefined;

// The app is built for one service origin: the service listens there.
beforeAll(async () => {
  service = await startAccountService({ listen: new URL(ACCOUNT_SERVICE_ORIGIN).host, corsOrigins: [APP_ORIGIN] });
}, 60_000);
afterAll(async () => {
  await session?.stop().catch(() => undefined);
  await service?.stop();
});

async function startApp(): Promise<Session> {
  session = await Session.start({ url: desktop.driverUrl, binary: desktop.binary });
  const app = session;
  await waitFor(async () => (await app.execute<string>('return document.readyState')) === 'complete');
  return app;
}

async function stopApp() {
  await session?.stop();
  session = undefined;
}

const xpathButton = (text: string) => `//button[normalize-space()='${text}']`;
const footerText = (app: Session) =>
  app.execute<string>("const f = document.querySelector('.account-footer'); return f ? f.textContent : ''");

/** Polls `read` until it gives `expected`, then compares, so a failure shows the last value. */
async function until(read: () => Promise<string>, expected: string): Promise<void> {
  await waitFor(async () => (await read()) === expected, 20_000).catch(() => undefined);
  expect(await read()).toBe(expected);
}

async function storedToken(): Promise<string> {
  const { stdout } = await run('secret-tool', ['lookup', 'service', 'vesko-corpus', 'account', 'account-session']).catch(
    () => ({ stdout: '' }),
  );
  return stdout;
}

async function typeInto(app: Session, selector: string, text: string) {
  await (await waitFor(() => app.find(selector))).click();
  await app.typeKeys(text);
}

describe('the session in the desktop app', () => {
  it('keeps the token in the Secret Service and starts signed in after a restart', async () => {
    rmSync(desktop.dataDir, { recursive: true, force: true });
    let app = await startApp();
    await (await waitFor(() => app.find(xpathButton('新建对话'), 'xpath'))).click();
    await (await waitFor(() => app.find('.account-footer > button'))).click();
    await typeInto(app, 'input[aria-label="手机号"]', phone);
    await (await app.find(xpathButton('获取验证码'), 'xpath')).click();
    await typeInto(app, 'input[aria-label="验证码"]', await service.nextCode(phone));
    await (await app.find("//div[@role='dialog']//button[@type='submit']", 'xpath')).click();

    // The new account's corpus is empty: start a conversation there to see the column.
    await (await waitFor(() => app.find(xpathButton('新建对话'), 'xpath'), 20_000)).click();
    await waitFor(async () => (await footerText(app)).includes(phone), 20_000);
    expect((await storedToken()).length).toBeGreaterThan(0);
    expect(await app.execute<string | null>("return localStorage.getItem('vesko.accountToken')")).toBeNull();

    await stopApp();
    app = await startApp();
    await waitFor(async () => (await footerText(app)).includes(phone), 20_000);
    await stopApp();
  });

  it('shows the storage problem while the keyring is locked and retries once it is unlocked', async () => {
    const password = process.env.LUMARO_TEST_KEYRING_PASSWORD;
    if (!password) throw new Error('LUMARO_TEST_KEYRING_PASSWORD is not set: run through scripts/suites/e2e-desktop.sh');
    // secret-tool may crash on its way out after locking; the lock is what counts.
    await run('secret-tool', ['lock', '--collection=login']).catch(() => undefined);
    const app = await startApp();
    await until(() => footerText(app), '登录状态暂无法读取，点击重试');

    await new Promise<void>((resolve, reject) => {
      // A running daemon cannot be unlocked without a prompt; a new one unlocks the keyring file.
      const unlock = execFile('gnome-keyring-daemon', ['--replace', '--unlock', '--components=secrets'], (error) =>
        error ? reject(error) : resolve(),
      );
      unlock.stdin?.end(password);
    });
    await (await app.find('.account-footer-problem')).click();
    await until(() => footerText(app), `1${phone}`);
  }, 120_000);
});
