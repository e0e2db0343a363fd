// The window under bad input and its place on the desktop: bridge messages of any
// shape, the close keys, its icon, WM class and desktop entry.
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { exitStatusAfter, startApp } from './support/app';
import { desktop } from './support/environment';
import { appProcesses } from './support/processes';
import { type Session, waitFor } from './support/webdriver';
import { APP_VERSION } from '../../build-config.mts';

const TITLE = `Lumaro v${APP_VERSION}`;

const run = promisify(execFile);
const display = { ...process.env, DISPLAY: desktop.display };

/** Looks for the native handler as any script in the page or in a frame could. */
function handlerSeen(session: Session, inFrame: boolean) {
  return session.execute<boolean>(
    `const target = arguments[0]
       ? document.body.appendChild(document.createElement('iframe')).contentWindow
       : window;
     return Boolean(target.webkit && target.webkit.messageHandlers && target.webkit.messageHandlers.lumaro);`,
    [inFrame],
  );
}

/** Sends a raw request to the bridge's own script, as the page's half of it would. */
function request(session: Session, detail: unknown) {
  return session.execute(
    `document.dispatchEvent(new CustomEvent('lumaro-bridge-request', { detail: arguments[0] }));`,
    [detail],
  );
}

function invoke(session: Session, name: string, args: Record<string, unknown>) {
  return session.executeAsync<string>(
    `try { return 'answered ' + JSON.stringify(await window.__lumaroNative.invoke(args[0], args[1])); }
     catch (e) { return 'refused ' + (e instanceof Error ? e.message : String(e)); }`,
    [name, args],
  );
}

async function xprop(property: string): Promise<string> {
  const { stdout: tree } = await run('xwininfo', ['-root', '-tree', '-display', desktop.display]);
  const id = tree.split('\n').find((line) => line.includes(`"${TITLE}"`))?.trim().split(' ')[0];
  if (!id) throw new Error('no window titled Lumaro');
  const { stdout } = await run('xprop', ['-display', desktop.display, '-id', id, property]);
  return stdout;
}

describe('the bridge under bad messages', () => {
  let session: Session;
  beforeAll(async () => {
    session = await startApp();
  });
  afterAll(async () => {
    await session?.stop();
  });

  it('is out of reach of page scripts and frames', async () => {
    expect(await handlerSeen(session, false)).toBe(false);
    expect(await handlerSeen(session, true)).toBe(false);
  });

  it('ignores or refuses every malformed request and keeps running', async () => {
    for (const detail of ['', 'not json', 'null', '42', '{"id":"x"}', '{"id":1}', { id: 2 }]) {
      await request(session, detail);
    }
    expect(await invoke(session, 'no_such_command', {})).toBe('refused unknown command: no_such_command');
    expect(await invoke(session, 'write_conversation_md', { id: 3, title: 't', content: 'c' })).toBe(
      'refused command write_conversation_md: argument id must be a string',
    );
    expect(appProcesses()).toHaveLength(1);
    expect(await invoke(session, 'account_token_read', {})).toBe('answered null');
  });

  it('mirrors a title with half an emoji and refuses clipboard text the system would cut', async () => {
    expect(await invoke(session, 'write_conversation_md', { id: 'half-1', title: 'x\ud83d', content: 'c' })).toBe(
      'answered null',
    );
    expect(readdirSync(join(desktop.dataDir, 'conversations'))).toContain('x\ufffd__half-1.md');
    expect(await invoke(session, 'clipboard_write_text', { text: 'before\0after' })).toBe(
      'refused clipboard_text_contains_nul',
    );
  });
});

describe('the window on the desktop', () => {
  it('carries the WM class of its desktop entry and an icon', async () => {
    const session = await startApp();
    try {
      await waitFor(async () => (await session.title()) === TITLE);
      expect(await xprop('WM_CLASS')).toBe('WM_CLASS(STRING) = "lumaro", "Lumaro"\n');
      expect(await xprop('_NET_WM_ICON')).toMatch(/_NET_WM_ICON\(CARDINAL\) =/);
    } finally {
      await session.stop();
    }
    const entry = readFileSync('shell/data/com.vesko.corpus.desktop', 'utf8');
    expect(entry).toMatch(/^StartupWMClass=Lumaro$/m);
  });

  it('installs and uninstalls the binary, a valid desktop entry and the icons', async () => {
    const root = mkdtempSync(join(tmpdir(), 'lumaro-install-'));
    const environment = { ...process.env, DESTDIR: root, PREFIX: '/usr', LUMARO_SHELL_BUILD: join(desktop.binary, '..') };
    try {
      await run('scripts/install-desktop.sh', ['install'], { env: environment });
      const entry = join(root, 'usr/share/applications/com.vesko.corpus.desktop');
      await run('desktop-file-validate', [entry]); // rejects with its complaints
      expect(readFileSync(entry, 'utf8')).toMatch(/^Exec=lumaro$/m);
      expect(existsSync(join(root, 'usr/bin/lumaro'))).toBe(true);
      for (const size of ['32x32', '128x128', '256x256', '512x512']) {
        expect(existsSync(join(root, `usr/share/icons/hicolor/${size}/apps/com.vesko.corpus.png`))).toBe(true);
      }
      await run('scripts/install-desktop.sh', ['uninstall'], { env: environment });
      const { stdout } = await run('find', [root, '-type', 'f']);
      expect(stdout).toBe('');
    } finally {
      rmSync(root, { recursive: true, force: true });
    }
  });

  // As in a browser the page never gets these keys; the default shortcuts use neither.
  it.each([
    ['Ctrl+Q', 'q'],
    ['Ctrl+W', 'w'],
  ])('closes with %s, cleanly', async (_name, key) => {
    // Real X key presses: the driver's keys go to the page and never pass the window.
    const status = await exitStatusAfter(async (app) => {
      await waitFor(async () => (await app.title()) === TITLE);
      const window = (await run('xdotool', ['search', '--name', `^${TITLE.replaceAll('.', '\\.')}$`], { env: display })).stdout.trim();
      await run('xdotool', ['windowfocus', '--sync', window], { env: display });
      await run('xdotool', ['key', `ctrl+${key}`], { env: display });
    });
    expect(status).toBe('0');
  });
});
