import { execFile } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startApp } from './support/app';
import { desktop } from './support/environment';
import { type Session, waitFor } from './support/webdriver';
import { APP_VERSION } from '../../build-config.mts';

const run = promisify(execFile);
const TITLE = `Lumaro v${APP_VERSION}`;

/** Calls a native command the way the UI does and answers { value } or { error }. */
function invoke(session: Session, name: string, args: Record<string, unknown> = {}) {
  return session.executeAsync<{ value?: unknown; error?: string }>(
    `try { return { value: await window.__lumaroNative.invoke(args[0], args[1]) }; }
     catch (e) { return { error: e instanceof Error ? e.message : String(e) }; }`,
    [name, args],
  );
}

async function windowTitles(): Promise<string> {
  const { stdout } = await run('xwininfo', ['-root', '-tree', '-display', desktop.display]);
  return stdout;
}

describe('the desktop app', () => {
  let session: Session;
  beforeAll(async () => {
    session = await startApp();
  });
  afterAll(async () => {
    await session?.stop();
  });

  it('opens one window titled like the page, serving the UI from its own origin', async () => {
    expect(await waitFor(async () => (await session.title()) === TITLE && TITLE)).toBe(TITLE);
    expect(await windowTitles()).toContain(`"${TITLE}"`);
    expect(await session.url()).toBe('lumaro://app/index.html');
    const rect = await session.windowRect();
    expect([rect.width, rect.height]).toEqual([1200, 800]);
    await session.setWindowRect({ width: 500, height: 400 });
    const smallest = await session.windowRect();
    expect([smallest.width, smallest.height]).toEqual([800, 600]);
  });

  it('gives the page the native bridge, so it runs as the desktop platform', async () => {
    // currentPlatform() is "desktop" exactly when this global carries invoke().
    expect(await session.execute('return typeof window.__lumaroNative?.invoke')).toBe('function');
    expect(await session.execute('return Object.keys(window).includes("__lumaroNative")')).toBe(false);
    expect(await session.execute('return navigator.serviceWorker?.controller ?? null')).toBeNull();
  });

  it('keeps a token in the keyring through the bridge and deletes it', async () => {
    expect(await invoke(session, 'account_token_read')).toEqual({ value: null });
    expect(await invoke(session, 'account_token_write', { token: ' tok 令牌 ' })).toEqual({ value: null });
    expect(await invoke(session, 'account_token_read')).toEqual({ value: ' tok 令牌 ' });
    expect(await invoke(session, 'account_token_delete')).toEqual({ value: null });
    expect(await invoke(session, 'account_token_read')).toEqual({ value: null });
    expect(await invoke(session, 'account_token_write', { token: '' })).toEqual({ error: 'invalid_account_session' });
    expect(await invoke(session, 'account_token_write', {})).toEqual({
      error: 'command account_token_write: missing required argument token',
    });
    expect(await invoke(session, 'no_such_command')).toEqual({ error: 'unknown command: no_such_command' });
  });

  it('writes mirror files into the data directory', async () => {
    const args = { id: 'e2e-1', title: 'a/b: c?', content: '# a/b: c?\n' };
    expect(await invoke(session, 'write_conversation_md', args)).toEqual({ value: null });
    const file = join(desktop.dataDir, 'conversations', 'a_b_ c___e2e-1.md');
    expect(readFileSync(file, 'utf8')).toBe('# a/b: c?\n');
    expect(await invoke(session, 'conversation_mirror_dir')).toEqual({ value: join(desktop.dataDir, 'conversations') });
    expect(await invoke(session, 'delete_conversation_md', { id: 'e2e-1' })).toEqual({ value: null });
    expect(existsSync(file)).toBe(false);
  });

  it('puts text on the X clipboard', async () => {
    const text = `合并后的文本 ${Date.now()}`;
    expect(await invoke(session, 'clipboard_write_text', { text })).toEqual({ value: null });
    const { stdout } = await run('xclip', ['-o', '-selection', 'clipboard', '-display', desktop.display]);
    expect(stdout).toBe(text);
  });

  describe('the content policy', () => {
    let server: Server;
    let hits = 0;
    beforeAll(async () => {
      server = createServer((_request, response) => {
        hits += 1;
        response.writeHead(200, { 'Access-Control-Allow-Origin': '*' }).end('reachable');
      });
      await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
    });
    afterAll(() => new Promise<void>((done) => server.close(() => done())));

    it('refuses a fetch to an origin outside connect-src', async () => {
      const { port } = server.address() as AddressInfo;
      const outcome = await session.executeAsync<string>(
        `try { await fetch(args[0]); return 'reached'; } catch (e) { return 'refused: ' + e; }`,
        [`http://127.0.0.1:${port}/`],
      );
      expect(outcome).toMatch(/^refused/);
      expect(hits).toBe(0);
      // The page's own origin stays reachable.
      const own = await session.executeAsync<number>(`return (await fetch('/index.html')).status;`);
      expect(own).toBe(200);
    });
  });
});

describe('page storage', () => {
  it('keeps IndexedDB and localStorage across a restart', async () => {
    const stamp = `kept-${Date.now()}`;
    const first = await startApp();
    await first.executeAsync(
      `const db = await new Promise((ok, fail) => {
         const open = indexedDB.open('e2e-persistence', 1);
         open.onupgradeneeded = () => open.result.createObjectStore('records');
         open.onsuccess = () => ok(open.result);
         open.onerror = () => fail(open.error);
       });
       await new Promise((ok, fail) => {
         const tx = db.transaction('records', 'readwrite');
         tx.objectStore('records').put(args[0], 'stamp');
         tx.oncomplete = ok;
         tx.onerror = () => fail(tx.error);
       });
       db.close();
       localStorage.setItem('e2e.stamp', args[0]);`,
      [stamp],
    );
    await first.stop();

    const second = await startApp();
    try {
      const stored = await second.executeAsync<[unknown, string | null]>(
        `const db = await new Promise((ok, fail) => {
           const open = indexedDB.open('e2e-persistence', 1);
           open.onsuccess = () => ok(open.result);
           open.onerror = () => fail(open.error);
         });
         const value = await new Promise((ok, fail) => {
           const get = db.transaction('records').objectStore('records').get('stamp');
           get.onsuccess = () => ok(get.result);
           get.onerror = () => fail(get.error);
         });
         return [value, localStorage.getItem('e2e.stamp')];`,
      );
      expect(stored).toEqual([stamp, stamp]);
    } finally {
      await second.stop();
    }
    expect(existsSync(join(desktop.dataDir, 'webview'))).toBe(true);
  });
});
