// The AI service settings in the real desktop app: the key lives in the Secret
// Service, and the page policy admits only the providers' hosts.
import { execFile } from 'node:child_process';
import { rmSync } from 'node:fs';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startAiServiceDouble, type AiServiceDouble } from '../support/aiService';
import { desktop } from './support/environment';
import { Session, waitFor } from './support/webdriver';

const run = promisify(execFile);
const CONTROL = '\uE009';
const RELEASE = '\uE000';
const ENTER = '\uE007';
const VAULT_ITEM = ['service', 'vesko-corpus', 'account', 'ai-api-key:vesko-corpus'];

async function vaultKey(): Promise<string | null> {
  try {
    const { stdout } = await run('secret-tool', ['lookup', ...VAULT_ITEM]);
    return stdout;
  } catch {
    return null; // secret-tool fails when there is no such item
  }
}

async function startApp(): Promise<Session> {
  const session = await Session.start({ url: desktop.driverUrl, binary: desktop.binary });
  await waitFor(async () => (await session.execute<string>('return document.readyState')) === 'complete');
  return session;
}

async function until<T>(read: () => Promise<T>, expected: T, timeoutMs = 20_000): Promise<void> {
  await waitFor(async () => JSON.stringify(await read()) === JSON.stringify(expected), timeoutMs).catch(() => undefined);
  expect(await read()).toEqual(expected);
}

/** A button by its text or, for icon buttons, its accessible label. */
const button = (app: Session, name: string) =>
  app.find(`//button[normalize-space()='${name}' or @aria-label='${name}']`, 'xpath');
const inputValue = (app: Session, label: string) =>
  app.execute<string>(`return document.querySelector('[aria-label="${label}"]').value`);

/** Replaces an input's text as a user would: select all, type, Enter. */
async function typeInto(app: Session, label: string, text: string): Promise<void> {
  await (await app.find(`[aria-label="${label}"]`)).click();
  await app.typeKeys(`${CONTROL}a${RELEASE}${text}${ENTER}`);
}

async function openAiPage(app: Session): Promise<void> {
  await waitFor(() => app.find('.conversation-column, .welcome'));
  if (await app.execute<boolean>(`return !!document.querySelector('.welcome')`)) await (await button(app, '新建对话')).click();
  await (await waitFor(() => button(app, '设置'))).click();
  await (await waitFor(() => app.find("//nav[@aria-label='设置分区']//button[normalize-space()='AI 服务']", 'xpath'))).click();
  await waitFor(() => app.find('[aria-label="API Key"]'));
}

/** The settings record as stored in the signed-out corpus database. */
function storedSettings(app: Session) {
  return app.executeAsync<Record<string, unknown>>(`
    return await new Promise((resolve, reject) => {
      const open = indexedDB.open('vesko-corpus');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const read = open.result.transaction('settings').objectStore('settings').get('app');
        read.onsuccess = () => { open.result.close(); resolve(read.result); };
        read.onerror = () => reject(read.error);
      };
    });`);
}

describe('the AI key in the desktop app', () => {
  let service: AiServiceDouble;
  let session: Session | undefined;
  beforeAll(async () => {
    service = await startAiServiceDouble();
    rmSync(desktop.dataDir, { recursive: true, force: true });
    await run('secret-tool', ['clear', ...VAULT_ITEM]).catch(() => undefined);
  });
  afterAll(async () => {
    await session?.stop().catch(() => undefined);
    await service.close();
  });

  it('is kept in the Secret Service, never in the stored record, and survives a restart', async () => {
    const app = (session = await startApp());
    await openAiPage(app);
    // A custom address first, so nothing is ever sent to a real provider.
    const address = `${service.httpOrigin}/v1`;
    await typeInto(app, 'AI 服务 Base URL', address);
    await until(() => storedSettings(app).then((s) => s.aiBaseUrl), address);
    await typeInto(app, 'API Key', 'sk-desktop-key');

    await until(vaultKey, 'sk-desktop-key');
    await until(() => storedSettings(app).then((s) => s.aiKeyBaseUrl), address);
    expect((await storedSettings(app)).aiApiKey).toBe('');

    await session.stop();
    session = undefined;
    const again = (session = await startApp());
    await openAiPage(again);
    await until(() => inputValue(again, 'API Key'), 'sk-desktop-key');
    expect(await inputValue(again, 'AI 服务 Base URL')).toBe(address);
  }, 180_000);

  it('cannot reach an address outside the page policy: the test fails with the network error', async () => {
    const app = session!;
    await (await button(app, '测试')).click();
    const message = '网络错误：无法连接到 AI 服务，请检查网络或 Base URL';
    await waitFor(async () => (await app.execute<string>('return document.body.innerText')).includes(message), 30_000);
    expect(service.requests).toEqual([]);
    expect((await storedSettings(app)).aiKeyVerified).toBe(false);
  }, 120_000);
});
