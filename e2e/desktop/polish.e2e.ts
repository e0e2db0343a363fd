// AI polishing in the real desktop app: a key verified through the settings (kept in
// the Secret Service), the stages, the result editor and the two-step send whose
// merged text reaches the X clipboard through the native command.
import { execFile } from 'node:child_process';
import { rmSync } from 'node:fs';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { ACCOUNT_SERVICE_ORIGIN } from '../../build-config.mts';
import { deferred } from '../../ui/lib/testDeferred';
import { BUILTIN_FIXED_VERSIONS } from '../../ui/store/builtins';
import { defaultSettings } from '../../ui/store/settings';
import { startAiServiceDouble, type AiServiceDouble } from '../support/aiService';
import { startApp } from './support/app';
import { desktop } from './support/environment';
import { type Session, waitFor } from './support/webdriver';

const run = promisify(execFile);
const CONTROL = '\uE009';
const RELEASE = '\uE000';
const ENTER = '\uE007';
const ESCAPE = '\uE00C';
const END = '\uE010';
const VAULT_ITEM = ['service', 'vesko-corpus', 'account', 'ai-api-key:vesko-corpus'];

const POLISHED = '**需求描述：**\n请排查登录失败的原因。';
const REPLY = JSON.stringify({ type: 'document', markdown: POLISHED });
const CHAT = '/v1/chat/completions';
const fixedContent = BUILTIN_FIXED_VERSIONS.find((v) => v.id === defaultSettings().lastUsedFixedVersionId)!.content;

/** Polls `read` until it gives `expected`, then compares, so a failure shows the last value. */
async function until<T>(read: () => Promise<T>, expected: T, timeoutMs = 20_000): Promise<void> {
  await waitFor(async () => JSON.stringify(await read()) === JSON.stringify(expected), timeoutMs).catch(() => undefined);
  expect(await read()).toEqual(expected);
}

const button = (app: Session, name: string) =>
  app.find(`//button[normalize-space()='${name}' or @aria-label='${name}']`, 'xpath');
const pageText = (app: Session) => app.execute<string>('return document.body.innerText');
const dialogCount = (app: Session) => app.execute<number>(`return document.querySelectorAll('[role="dialog"]').length`);
const stageText = (app: Session) =>
  app.execute<string | null>(
    `const el = document.querySelector('[aria-label="AI 润色阶段进度"]'); return el ? el.getAttribute('aria-valuetext') : null`,
  );
/** The result editor's lines joined, as the editor holds them. */
const resultText = (app: Session) =>
  app.execute<string | null>(`const el = document.querySelector('[aria-label="润色结果"]');
    return el ? Array.from(el.querySelectorAll('.cm-line'), (line) => line.textContent).join('\\n') : null`);
const messageTexts = (app: Session) =>
  app.execute<string[]>(
    `return Array.from(document.querySelectorAll('.message-card .message-text'), (el) => el.textContent.trim())`,
  );

async function clipboard(): Promise<string> {
  const { stdout } = await run('xclip', ['-o', '-selection', 'clipboard', '-display', desktop.display]);
  return stdout;
}

/** Replaces an input's text as a user would: select all, type, Enter. */
async function typeInto(app: Session, label: string, text: string): Promise<void> {
  await (await app.find(`[aria-label="${label}"]`)).click();
  await app.typeKeys(`${CONTROL}a${RELEASE}${text}${ENTER}`);
}

describe('AI polishing in the desktop app', () => {
  let service: AiServiceDouble;
  let session: Session | undefined;
  beforeAll(async () => {
    // The page may reach only the origins the app was built for: the service listens on one.
    service = await startAiServiceDouble({ httpPort: Number(new URL(ACCOUNT_SERVICE_ORIGIN).port) });
    rmSync(desktop.dataDir, { recursive: true, force: true });
    await run('secret-tool', ['clear', ...VAULT_ITEM]).catch(() => undefined);
  });
  afterAll(async () => {
    await session?.stop().catch(() => undefined);
    await service?.close();
    await run('secret-tool', ['clear', ...VAULT_ITEM]).catch(() => undefined);
  });

  it('polishes a draft with a verified key and sends source and result, copying the merged result', async () => {
    const app = (session = await startApp());
    await (await waitFor(() => button(app, '新建对话'))).click();
    await (await waitFor(() => app.find('.cm-content'))).click();
    await app.typeKeys(`${CONTROL}${END}${RELEASE}登录老是失败帮我看看`);

    // The key is entered and verified in the settings, as a user does.
    await (await button(app, '设置')).click();
    await (await waitFor(() => app.find("//nav[@aria-label='设置分区']//button[normalize-space()='AI 服务']", 'xpath'))).click();
    await waitFor(() => app.find('[aria-label="API Key"]'));
    await typeInto(app, 'AI 服务 Base URL', `${ACCOUNT_SERVICE_ORIGIN}/v1`);
    await typeInto(app, 'API Key', 'sk-desktop-polish');
    await (await button(app, '测试')).click();
    await waitFor(async () => (await pageText(app)).includes('连接测试成功，Key 已验证'), 30_000);
    await app.typeKeys(ESCAPE);
    await until(() => dialogCount(app), 0);

    service.reset();
    const held = deferred();
    service.on('POST', CHAT, { ...service.chatReply(REPLY), until: held.promise });
    await (await button(app, 'AI优化')).click();
    await until(() => stageText(app), '请求已发出，等待 AI 返回（20%）', 30_000);
    held.resolve();
    await until(() => resultText(app), POLISHED, 30_000);
    const sent = JSON.parse(service.requests[0].body) as { messages: { content: string }[] };
    expect(service.requests[0].headers.authorization).toBe('Bearer sk-desktop-polish');
    expect(sent.messages[1].content).toContain('登录老是失败帮我看看');

    await (await app.find("//*[@role='dialog']//button[normalize-space()='发送']", 'xpath')).click();
    await until(() => dialogCount(app), 0, 30_000);
    await until(() => messageTexts(app).then((texts) => texts.length), 2, 30_000);
    await until(clipboard, `${POLISHED}\n\n${fixedContent}`);
  }, 240_000);
});
