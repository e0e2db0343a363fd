// Writes a seeded corpus (bench/corpus) into the signed-out database of a browser
// context, from a page of the app's origin that holds only the corpus writer.
import type { BrowserContext } from 'playwright-core';
import type { CorpusPreset } from '../../bench/corpus/generate';
import type { SeedResult } from '../../bench/corpus/page';
import { bundleHarness } from './harnessBundle';

/** No tab of the app may be open meanwhile: it would read a half-written corpus. */
export async function seedCorpus(context: BrowserContext, origin: string, preset: CorpusPreset): Promise<SeedResult> {
  const { js } = await bundleHarness('../../bench/corpus/page.ts');
  const page = await context.newPage();
  try {
    await page.route(`${origin}/corpus-seed`, (route) =>
      route.fulfill({ contentType: 'text/html', body: '<!doctype html><html lang="zh-CN"><body></body></html>' }),
    );
    await page.goto(`${origin}/corpus-seed`);
    await page.addScriptTag({ content: js });
    return await page.evaluate((name) => window.lumaroCorpus.seed(name), preset);
  } finally {
    await page.close();
  }
}
