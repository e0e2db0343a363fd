import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { useBrowser } from './support/browser';
import { editor, inputHandled, startWorkbench, until } from './support/workbench';
import { APP_VERSION } from '../build-config.mts';

describe('browser build start-up', () => {
  const browser = useBrowser();

  it('is a zh-CN page titled with the version, in the web platform class', async () => {
    const page = await browser.open();
    expect(await page.title()).toBe(`Lumaro v${APP_VERSION}`);
    expect(await page.getAttribute('html', 'lang')).toBe('zh-CN');
    expect(await page.evaluate(() => '__lumaroNative' in window)).toBe(false);
  });

  it('shows only the loading text while the corpus database is not open', async () => {
    const page = await browser.open('about:blank');
    // A database that never answers keeps the workbench from becoming ready.
    await page.addInitScript(() => {
      IDBFactory.prototype.open = function () {
        // A request that takes handlers but never fires them.
        return new EventTarget() as IDBOpenDBRequest;
      };
    });
    await page.goto('/');
    await page.getByText('加载中…').waitFor();
    // The page has loaded and drawn what it draws before the database answers.
    await page.waitForLoadState('load');
    await inputHandled(page);
    expect(await page.locator('#root').innerText()).toBe('加载中…');
  });

  it('says in Chinese why the database cannot be opened and starts once a retry succeeds', async () => {
    const page = await browser.open('about:blank');
    // The browser refuses the database until the page is told to allow it (kept across the reload).
    await page.addInitScript(() => {
      const open = IDBFactory.prototype.open;
      IDBFactory.prototype.open = function (this: IDBFactory, ...args: Parameters<IDBFactory['open']>) {
        if (sessionStorage.getItem('allow-db') !== 'yes') throw new DOMException('blocked', 'InvalidStateError');
        return open.apply(this, args);
      };
    });
    await page.goto('/');
    await page.getByText('无法打开本地数据库').waitFor();
    expect(await page.getByRole('alert').innerText()).toContain('InvalidStateError');
    await page.evaluate(() => sessionStorage.setItem('allow-db', 'yes'));
    await page.getByRole('button', { name: '重试' }).click();
    await page.getByRole('button', { name: '新建对话' }).waitFor();
  });

  it('registers the offline worker and starts again with the network cut, parts loaded later included', async () => {
    const page = await browser.open();
    // The worker claims the page once it has cached the build.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const appAddress = page.url();
    // A file opened on its own in the tab is not kept as the app page.
    await page.goto(new URL('/favicon.svg', appAddress).href);
    await browser.context().setOffline(true);
    await page.goto(appAddress);
    expect(await page.title()).toBe(`Lumaro v${APP_VERSION}`);
    // The corpus lives in the page's own database, so the app loads offline too.
    await page.getByRole('button', { name: '新建对话' }).waitFor();
    // Every file of the build is kept, not only those the page names.
    const files = readdirSync(join(process.env.LUMARO_UI_OUT ?? 'build/ui', 'assets')).map((file) => `/assets/${file}`);
    const missing = await page.evaluate(
      (paths) => Promise.all(paths.map((path) => caches.match(path))).then((found) => paths.filter((_, i) => !found[i])),
      files,
    );
    expect(missing).toEqual([]);
    // The HTML inside Markdown, loaded after start, works offline: a typed tag closes itself.
    await startWorkbench(page);
    await page.keyboard.press('Control+A');
    await page.keyboard.type('<div>');
    await until(() => editor(page).innerText(), '<div></div>', 20_000);
  });
});
