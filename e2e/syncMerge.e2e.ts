import { beforeAll, describe, expect, it } from 'vitest';
import { SYNC_MERGE_CASES } from '../ui/account/sync/syncMergeCases';
import { useBrowser } from './support/browser';
import { BASE_URL } from './support/config';
import { bundleHarness } from './support/harnessBundle';
import type { NamedSyncCaseResult } from './support/syncMergeHarness';

// The same cases as the unit tests, against Chromium's IndexedDB. The page is served
// on the app's origin (IndexedDB needs one) but holds only the harness.
describe('the sync merge in Chromium', () => {
  const browser = useBrowser();
  let results: NamedSyncCaseResult[];

  beforeAll(async () => {
    const harness = await bundleHarness('./syncMergeHarness.ts');
    const page = await browser.open('about:blank');
    await page.route(`${BASE_URL}/sync-merge-harness`, (route) =>
      route.fulfill({ contentType: 'text/html', body: '<!doctype html><html lang="zh-CN"><body></body></html>' }),
    );
    await page.goto(`${BASE_URL}/sync-merge-harness`);
    await page.addScriptTag({ content: harness.js });
    results = await page.evaluate(() =>
      (window as unknown as { runSyncMergeCases(): Promise<NamedSyncCaseResult[]> }).runSyncMergeCases(),
    );
  }, 120_000);

  it.each(SYNC_MERGE_CASES.map((c, index) => [c.name, c, index] as const))('%s', (name, testCase, index) => {
    const result = results[index];
    expect(result.name).toBe(name);
    expect(result.actual).toEqual(testCase.expected);
    expect(result.failure !== undefined).toBe(testCase.fails === true);
  });
});
