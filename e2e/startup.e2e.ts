import { describe, expect, it } from 'vitest';
import { useBrowser } from './support/browser';

describe('browser build start-up', () => {
  const browser = useBrowser();

  it('is a zh-CN page titled with the version, in the web platform class', async () => {
    const page = await browser.open();
    expect(await page.title()).toBe('Lumaro v0.30.2');
    expect(await page.getAttribute('html', 'lang')).toBe('zh-CN');
    expect(await page.evaluate(() => '__lumaroNative' in window)).toBe(false);
  });

  it('registers the offline worker and starts again with the network cut', async () => {
    const page = await browser.open();
    // The worker claims the page once it has cached the build.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await browser.context().setOffline(true);
    await page.reload();
    expect(await page.title()).toBe('Lumaro v0.30.2');
    // The corpus lives in the page's own database, so the app loads offline too.
    await page.getByRole('button', { name: '新建对话' }).waitFor();
  });
});
