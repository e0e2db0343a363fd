// Types into a 50 000-character draft in Chromium, once with the draft editor
// and once with a bare CodeMirror Markdown editor, in alternating rounds, and
// prints keystroke-to-paint medians, 95th percentiles and their ratios.
import { chromium } from 'playwright-core';
import { build, preview } from 'vite';

const CONFIG = 'bench/vite.config.ts';
const ROUNDS = Number(process.env.BENCH_ROUNDS ?? 4);
const KEYS_PER_ROUND = Number(process.env.BENCH_KEYS ?? 120);
const WARMUP_KEYS = 10;
const SEED = Number(process.env.BENCH_SEED ?? 1);
// The flags of the end-to-end tests (e2e/support/browser.ts).
const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];
// Plain keys only: Playwright types other characters without key events.
const TEXT = 'the quick brown fox jumps over the lazy dog ';

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

async function round(browser, origin, editor) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(`${origin}/index.html?editor=${editor}&seed=${SEED}`);
  await page.waitForFunction(() => window.bench?.ready === true);
  await page.waitForTimeout(500);
  for (let i = 0; i < WARMUP_KEYS + KEYS_PER_ROUND; i++) {
    const done = page.evaluate((n) => window.bench.waitFor(n), i + 1);
    const key = TEXT[i % TEXT.length];
    await page.keyboard.type(key);
    await done;
    // Let follow-up work (parsing, measuring) settle so keystrokes do not overlap.
    await page.waitForTimeout(40);
  }
  const samples = await page.evaluate(() => window.bench.samples);
  await context.close();
  return samples.slice(WARMUP_KEYS);
}

await build({ configFile: CONFIG, logLevel: 'warn' });
const server = await preview({ configFile: CONFIG });
const origin = server.resolvedUrls.local[0].replace(/\/$/, '');
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS });
const results = { draft: [], baseline: [] };
try {
  for (let r = 0; r < ROUNDS; r++) {
    for (const editor of r % 2 ? ['baseline', 'draft'] : ['draft', 'baseline']) {
      results[editor].push(...(await round(browser, origin, editor)));
    }
  }
} finally {
  await browser.close();
  await server.close();
}

const figures = {};
for (const [editor, samples] of Object.entries(results)) {
  figures[editor] = { median: percentile(samples, 50), p95: percentile(samples, 95), n: samples.length };
}
const row = (name, f) => `${name.padEnd(10)} median ${f.median.toFixed(1).padStart(6)} ms   p95 ${f.p95.toFixed(1).padStart(6)} ms   (${f.n} keystrokes)`;
console.log(`keystroke-to-paint, 2000 numbered items with dividers, 50000 characters, seed ${SEED}`);
console.log(row('draft', figures.draft));
console.log(row('baseline', figures.baseline));
const medianRatio = figures.draft.median / figures.baseline.median;
const p95Ratio = figures.draft.p95 / figures.baseline.p95;
console.log(`ratio      median ${medianRatio.toFixed(2)}   p95 ${p95Ratio.toFixed(2)}   (target at most 1.30)`);
