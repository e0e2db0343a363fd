// Node side of the seeded corpus: builds the page module (bench/corpus/page.ts)
// into one script and serves it, through Playwright routing, from a page of the
// app's own origin, so it writes into the very database the app reads.
import { writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { build } from 'vite';

const root = resolve(import.meta.dirname, '../..');
export const CORPUS_PAGE = '/__corpus.html';
const CORPUS_SCRIPT = '/__corpus.js';

let bundle;

/** The page module as one classic script (built once per process). */
export function corpusBundle() {
  bundle ??= build({
    configFile: false,
    root,
    logLevel: 'warn',
    build: {
      write: false,
      minify: false,
      lib: { entry: resolve(root, 'bench/corpus/page.ts'), formats: ['iife'], name: 'lumaroCorpusPage', fileName: 'corpus' },
    },
  }).then((output) => {
    const chunks = (Array.isArray(output) ? output : [output]).flatMap((o) => o.output);
    return chunks.find((chunk) => chunk.type === 'chunk').code;
  });
  return bundle;
}

const pageHtml = () =>
  `<!doctype html><meta charset="utf-8"><title>corpus</title><script src="${CORPUS_SCRIPT}"></script>`;

/** Writes the corpus page into a built app folder, to be served with the app. */
export async function writeCorpusPage(outDir) {
  writeFileSync(join(outDir, CORPUS_PAGE), pageHtml());
  writeFileSync(join(outDir, CORPUS_SCRIPT), await corpusBundle());
}

/** Serves the corpus page at `${origin}${CORPUS_PAGE}` in `context`. */
export async function routeCorpusPage(context, origin) {
  const code = await corpusBundle();
  await context.route(`${origin}${CORPUS_PAGE}`, (route) =>
    route.fulfill({
      contentType: 'text/html; charset=utf-8',
      body: pageHtml(),
    }),
  );
  await context.route(`${origin}${CORPUS_SCRIPT}`, (route) =>
    route.fulfill({ contentType: 'text/javascript; charset=utf-8', body: code }),
  );
}

/**
 * Opens the corpus page in a new tab of `context`; the caller closes it. Unless the
 * origin serves the page itself (`writeCorpusPage`), it is routed.
 */
export async function openCorpusPage(context, origin, { served = false } = {}) {
  if (!served) await routeCorpusPage(context, origin);
  const page = await context.newPage();
  await page.goto(`${origin}${CORPUS_PAGE}`);
  await page.waitForFunction(() => window.lumaroCorpus !== undefined);
  return page;
}

/** Writes the preset's corpus into the signed-out database of `context` (no app tab may be open). */
export async function seedCorpus(context, origin, preset = 'standard', seed = 1, options = {}) {
  const page = await openCorpusPage(context, origin, options);
  try {
    return await page.evaluate(([p, s]) => window.lumaroCorpus.seed(p, s), [preset, seed]);
  } finally {
    await page.close();
  }
}
