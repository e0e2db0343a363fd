// Where the page's downloads, links and frames go in the desktop app.
import { existsSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer, type IncomingMessage, type Server } from 'node:http';
import { join } from 'node:path';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { startApp } from './support/app';
import { desktop } from './support/environment';
import { type Session, waitFor } from './support/webdriver';

const ACCOUNT_ORIGIN = 'http://127.0.0.1:8787'; // the build's account service origin

/** Puts a big link at the top of the page, so a real click lands on it. */
async function clickLink(session: Session, href: string, target?: string): Promise<void> {
  await session.execute(
    `document.getElementById('e2e-link')?.remove();
     const a = document.createElement('a');
     a.id = 'e2e-link'; a.href = arguments[0]; a.textContent = 'link';
     if (arguments[1]) a.target = arguments[1];
     a.style.cssText = 'position:fixed;left:0;top:0;width:300px;height:100px;z-index:99999;background:#fff';
     document.body.append(a);`,
    [href, target ?? null],
  );
  await (await session.find('#e2e-link')).click();
}

const openedLinks = () => (existsSync(desktop.openedUriLog) ? readFileSync(desktop.openedUriLog, 'utf8') : '');

describe('the page in the desktop app', () => {
  let session: Session;
  beforeAll(async () => {
    session = await startApp();
  });
  afterAll(async () => {
    await session?.stop();
  });

  describe('downloads', () => {
    beforeEach(() => {
      for (const name of readdirSync(desktop.downloadDir)) rmSync(join(desktop.downloadDir, name), { force: true });
    });

    it('saves a blob download under its suggested name', async () => {
      const content = JSON.stringify({ kind: '导出', at: Date.now() });
      await session.execute(
        `const url = URL.createObjectURL(new Blob([arguments[0]], { type: 'application/json' }));
         const a = Object.assign(document.createElement('a'), { href: url, download: arguments[1] });
         document.body.append(a); a.click(); a.remove();`,
        [content, 'vesko-corpus-2026-12-15.json'],
      );
      const file = join(desktop.downloadDir, 'vesko-corpus-2026-12-15.json');
      expect(await waitFor(async () => existsSync(file) && readFileSync(file, 'utf8') === content && 'saved', 20_000)).toBe(
        'saved',
      );
    });

    it('keeps a suggested name with directories inside the download directory', async () => {
      await session.execute(
        `const url = URL.createObjectURL(new Blob(['x']));
         const a = Object.assign(document.createElement('a'), { href: url, download: '../../escaped.md' });
         document.body.append(a); a.click(); a.remove();`,
      );
      await waitFor(async () => readdirSync(desktop.downloadDir).length > 0, 20_000);
      expect(readdirSync(desktop.downloadDir)).toEqual(['escaped.md']);
      expect(existsSync(join(desktop.downloadDir, '..', '..', 'escaped.md'))).toBe(false);
    });
  });

  describe('links', () => {
    beforeEach(() => rmSync(desktop.openedUriLog, { force: true }));

    it('opens web and mail links outside, and stays on its page', async () => {
      await clickLink(session, 'https://example.com/docs?q=1');
      await clickLink(session, 'mailto:someone@example.com', '_blank');
      await clickLink(session, 'http://example.org/new-window', '_blank');
      await waitFor(async () => openedLinks().split('\n').length > 3, 10_000);
      expect(openedLinks()).toBe(
        'https://example.com/docs?q=1\nmailto:someone@example.com\nhttp://example.org/new-window\n',
      );
      expect(await session.url()).toBe('lumaro://app/index.html');
    });

    it('ignores links of other schemes', async () => {
      await clickLink(session, 'file:///etc/passwd');
      await clickLink(session, 'ftp://example.com/x', '_blank');
      await clickLink(session, 'https://example.com/after'); // the marker that the others were handled
      await waitFor(async () => openedLinks().includes('after'), 10_000);
      expect(openedLinks()).toBe('https://example.com/after\n');
      expect(await session.url()).toBe('lumaro://app/index.html');
    });
  });

  describe('frames of the account service', () => {
    let server: Server;
    const requests: string[] = [];
    const waitForRequest = (path: string) => waitFor(async () => requests.includes(path), 20_000);
    beforeAll(async () => {
      // A framed page of the account service's origin that tries the bridge and reports.
      server = createServer((request: IncomingMessage, response) => {
        requests.push(request.url ?? '');
        response.writeHead(200, { 'Content-Type': 'text/html' }).end(`<!doctype html><script>
          const report = (text) => fetch('/report?' + encodeURIComponent(text));
          const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.lumaro;
          if (!handler) report('no handler');
          else handler.postMessage(JSON.stringify({ nonce: '', name: 'account_token_read' }))
            .then((value) => report('answered ' + value), (error) => report('refused ' + error.message));
        </script>`);
      });
      // The origin is fixed at build time; another local service may hold its port.
      await new Promise<void>((done) => {
        server.once('error', (error) => {
          console.warn(`frames of the account service not tested: ${String(error)}`);
          done();
        });
        server.listen(8787, '127.0.0.1', done);
      });
    });
    afterAll(() => new Promise<void>((done) => (server.listening ? server.close(() => done()) : done())));

    it('load in a frame but cannot reach the bridge', async (context) => {
      if (!server.listening) context.skip();
      await session.execute(
        `const frame = document.createElement('iframe'); frame.src = arguments[0]; document.body.append(frame);`,
        [`${ACCOUNT_ORIGIN}/frame`],
      );
      await waitForRequest('/frame');
      await waitFor(async () => requests.some((path) => path.startsWith('/report?')), 20_000);
      expect(requests.filter((path) => path.startsWith('/report?')).map((path) => decodeURIComponent(path))).toEqual([
        '/report?no handler',
      ]);
    });

    it('never replace the page in the top frame', async (context) => {
      if (!server.listening) context.skip();
      await session.execute(`window.e2eStillHere = true; location.href = arguments[0];`, [`${ACCOUNT_ORIGIN}/top`]);
      await waitForRequest('/top');
      // The answer was refused: the page and its state remain.
      expect(await session.execute('return window.e2eStillHere === true')).toBe(true);
      expect(await session.url()).toBe('lumaro://app/index.html');
    });
  });
});
