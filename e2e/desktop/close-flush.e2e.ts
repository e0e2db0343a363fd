// Text typed just before the window closes: a draft save waits 400 ms of quiet, and
// the window may go away long before that.
import { execFile } from 'node:child_process';
import { rmSync } from 'node:fs';
import { promisify } from 'node:util';
import { afterAll, describe, expect, it } from 'vitest';
import { exitStatusAfter, startApp } from './support/app';
import { desktop } from './support/environment';
import { type Session, waitFor } from './support/webdriver';
import { APP_VERSION } from '../../build-config.mts';

const TITLE = `Lumaro v${APP_VERSION}`;
const run = promisify(execFile);
const display = { ...process.env, DISPLAY: desktop.display };

// WebDriver key codes: Control held until the null key, then End.
const CONTROL = '\uE009';
const RELEASE = '\uE000';
const END = '\uE010';

const editorText = (session: Session) =>
  session.execute<string>(
    `return Array.from(document.querySelectorAll('.cm-content .cm-line'), (line) => line.textContent).join('\\n')`,
  );

/**
 * Puts the caret at the end of the draft and types `text` there. Nothing waits after
 * the last key: the close must follow well within the draft save's 400 ms.
 */
async function typeAtEnd(app: Session, text: string): Promise<void> {
  await (await waitFor(() => app.find('.cm-content'))).click();
  await app.typeKeys(`${CONTROL}${END}${RELEASE}${text}`);
}

/** Focuses the window for real X key presses and answers how to press `keys` in it. */
async function keyPressIn(app: Session, keys: string): Promise<() => Promise<unknown>> {
  await waitFor(async () => (await app.title()) === TITLE);
  const window = (await run('xdotool', ['search', '--name', `^${TITLE.replaceAll('.', '\\.')}$`], { env: display })).stdout.trim();
  await run('xdotool', ['windowfocus', '--sync', window], { env: display });
  return () => run('xdotool', ['key', keys], { env: display });
}

describe('closing the window right after typing', () => {
  let session: Session | undefined;
  afterAll(async () => {
    await session?.stop();
  });

  it('keeps a conversation started from the welcome screen', async () => {
    rmSync(desktop.dataDir, { recursive: true, force: true });
    const app = (session = await startApp());
    await (await waitFor(() => app.find("//button[normalize-space()='新建对话']", 'xpath'))).click();
    await waitFor(() => app.find('.cm-content'));
    await app.stop();
    session = undefined;
  });

  it.each([
    ['the window is closed', 'closed at once', async (app: Session) => () => app.closeWindow()],
    ['Ctrl+W is pressed', 'Ctrl W at once', (app: Session) => keyPressIn(app, 'ctrl+w')],
    ['Ctrl+Q is pressed', 'Ctrl Q at once', (app: Session) => keyPressIn(app, 'ctrl+q')],
  ])('keeps the text typed just before %s', async (_how, text, prepareClose) => {
    const status = await exitStatusAfter(async (app) => {
      const close = await prepareClose(app);
      await typeAtEnd(app, text);
      await close();
    });
    expect(status).toBe('0');

    const app = (session = await startApp());
    try {
      await waitFor(async () => (await editorText(app)).includes(text), 20_000).catch(() => undefined);
      expect(await editorText(app)).toContain(text);
    } finally {
      await app.stop();
      session = undefined;
    }
  });
});
