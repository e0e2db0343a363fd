// Node side of the seeded corpus for the benchmarks: the page module
// (bench/corpus/page.ts) bundled by the tests' harness bundler, written beside
// a browser build so the app's own origin serves it, and used from there to write
// the corpus into the very database the app reads.
import { writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { runnerImport } from 'vite';

const root = resolve(import.meta.dirname, '../..');
export const CORPUS_PAGE = '/__corpus.html';
const CORPUS_SCRIPT = '/__corpus.js';

let bundle;

/** The page module as one classic script (built once per process). */
export function corpusBundle() {
  bundle ??= runnerImport(join(root, 'e2e/support/harnessBundle.ts'), { configFile: false, logLevel: 'warn' })
    .then(({ module }) => module.bundleHarness('../../bench/corpus/page.ts'))
    .then((built) => built.js);
  return bundle;
}

/** Writes the corpus page into a built app folder, to be served with the app. */
export async function writeCorpusPage(outDir) {
  writeFileSync(
    join(outDir, CORPUS_PAGE),
    `<!doctype html><meta charset="utf-8"><title>corpus</title><script src="${CORPUS_SCRIPT}"></script>`,
  );
  writeFileSync(join(outDir, CORPUS_SCRIPT), await corpusBundle());
}

/** Opens the corpus page (written by `writeCorpusPage`) in a new tab of `context`; the caller closes it. */
export async function openCorpusPage(context, origin) {
  const page = await context.newPage();
  await page.goto(`${origin}${CORPUS_PAGE}`);
  await page.waitForFunction(() => window.lumaroCorpus !== undefined);
  return page;
}

/** Writes the preset's corpus into the signed-out database of `context` (no app tab may be open). */
export async function seedCorpus(context, origin, preset = 'standard', seed = 1) {
  const page = await openCorpusPage(context, origin);
  try {
    return await page.evaluate(([p, s]) => window.lumaroCorpus.seed(p, s), [preset, seed]);
  } finally {
    await page.close();
  }
}
