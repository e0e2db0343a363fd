import { execFile } from 'node:child_process';
import { rmSync } from 'node:fs';
import { promisify } from 'node:util';
import { afterAll, describe, expect, it } from 'vitest';
import { BUILTIN_FIXED_VERSIONS } from '../../ui/store/builtins';
import { defaultSettings } from '../../ui/store/settings';
import { exitStatusAfter, startApp } from './support/app';
import { desktop } from './support/environment';
import { type Session, waitFor } from './support/webdriver';

const run = promisify(execFile);

// WebDriver key codes: Control held until the null key, then Home and End.
const CONTROL = '\uE009';
const RELEASE = '\uE000';
const HOME = '\uE011';
const END = '\uE010';

const editorLines = (session: Session) =>
  session.execute<string[]>(
    `return Array.from(document.querySelectorAll('.cm-content .cm-line'), (line) => line.textContent)`,
  );
/** Polls `read` until it gives `expected`, then compares, so a failure shows the last value. */
async function until<T>(read: () => Promise<T>, expected: T): Promise<void> {
  await waitFor(async () => JSON.stringify(await read()) === JSON.stringify(expected)).catch(() => undefined);
  expect(await read()).toEqual(expected);
}

const pageText = (session: Session) => session.execute<string>('return document.body.innerText');

async function clipboard(): Promise<string> {
  const { stdout } = await run('xclip', ['-o', '-selection', 'clipboard', '-display', desktop.display]);
  return stdout;
}

describe('the send loop in the desktop app', () => {
  let session: Session | undefined;
  afterAll(async () => {
    await session?.stop();
  });

  it('merges the draft with the default fixed version onto the X clipboard through the native command', async () => {
    // A fresh data directory: no corpus database, so the welcome screen shows.
    rmSync(desktop.dataDir, { recursive: true, force: true });
    const app = (session = await startApp());
    await waitFor(() => app.find('.welcome'));
    await (await app.find("//button[normalize-space()='新建对话']", 'xpath')).click();

    const editor = await waitFor(() => app.find('.cm-content'));
    await editor.click();
    await app.typeKeys(`${CONTROL}${HOME}${RELEASE}${END}Hello desktop`);
    await until(async () => (await editorLines(app))[0], '1. Hello desktop');

    // Without the native command the copy would fall back to this and fail.
    await app.execute(`Object.defineProperty(navigator.clipboard, 'writeText', {
      value: () => Promise.reject(new Error('the page clipboard was used')),
    })`);
    await (await app.find("//*[contains(@class,'action-row')]//button[normalize-space()='发送']", 'xpath')).click();

    const fixedId = defaultSettings().lastUsedFixedVersionId;
    const fixed = BUILTIN_FIXED_VERSIONS.find((version) => version.id === fixedId)!.content;
    const expected = `1. Hello desktop${'\n'.repeat(8)}\n\n${fixed}`;
    await until(clipboard, expected);
    await until(
      () =>
        app.execute<string[]>(
          `return Array.from(document.querySelectorAll('.message-card .message-text'), (el) => el.textContent.trim())`,
        ),
      ['Hello desktop'],
    );
    await waitFor(async () => (await pageText(app)).includes('已合并复制到剪贴板'));
    expect(await pageText(app)).not.toContain('the page clipboard was used');
  });
});

describe('closing the main window', () => {
  it('ends the app on its own, with a clean exit', async () => {
    expect(await exitStatusAfter((app) => app.closeWindow())).toBe('0');
  });
});
