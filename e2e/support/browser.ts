// Debian's Chromium driven by playwright-core. Each test gets a fresh context,
// so storage (IndexedDB, preferences, offline worker) starts empty.
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll } from 'vitest';
import { BASE_URL } from './config';

export const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export interface BrowserHarness {
  /** Opens the app (or `path`) in a new context with clipboard rights. */
  open(path?: string, options?: { viewport?: { width: number; height: number } }): Promise<Page>;
  context(): BrowserContext;
}

/** `extraArgs` go to Chromium, e.g. to accept the AI service double's self-signed certificate. */
export function useBrowser(extraArgs: readonly string[] = []): BrowserHarness {
  let browser: Browser;
  let current: BrowserContext | undefined;

  beforeAll(async () => {
    browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: [...CHROMIUM_ARGS, ...extraArgs] });
  });
  afterEach(async () => {
    await current?.close();
    current = undefined;
  });
  afterAll(async () => {
    await browser?.close();
  });

  return {
    async open(path = '/', options = {}) {
      current = await browser.newContext({
        viewport: options.viewport ?? { width: 1280, height: 800 },
        baseURL: BASE_URL,
      });
      await current.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: BASE_URL });
      const page = await current.newPage();
      await page.goto(path);
      return page;
    },
    context() {
      if (!current) throw new Error('no page opened yet');
      return current;
    },
  };
}
