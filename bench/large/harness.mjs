// Shared by the large-corpus benchmarks: the production browser build served on
// 127.0.0.1, Chromium profiles seeded once per corpus and copied fresh for every
// benchmark, medians and the report lines.
import { createHash } from 'node:crypto';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { build, preview } from 'vite';
import { seedCorpus, writeCorpusPage } from '../corpus/seed.mjs';

const root = resolve(import.meta.dirname, '../..');
export const PORT = Number(process.env.BENCH_APP_PORT ?? 4192);
export const ORIGIN = `http://127.0.0.1:${PORT}`;
export const ROUNDS = Number(process.env.BENCH_ROUNDS ?? 5);
const OUT_DIR = join(root, process.env.BENCH_APP_OUT ?? 'build/bench-app');
export const PROFILES = join(root, 'build/bench-profiles');
const PROBE = join(import.meta.dirname, 'probe.js');
// The flags of the end-to-end tests (e2e/support/browser.ts).
export const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

/** Builds the browser build into build/bench-app, with the corpus page beside it. */
export async function buildApp() {
  await build({ logLevel: 'warn', build: { outDir: OUT_DIR } });
  await writeCorpusPage(OUT_DIR);
}

/** Serves build/bench-app (built by `buildApp`); returns the server. */
export async function serveApp({ built = false } = {}) {
  if (!built) await buildApp();
  return preview({ logLevel: 'warn', preview: { host: '127.0.0.1', port: PORT, strictPort: true }, build: { outDir: OUT_DIR } });
}

// A profile is seeded again when the generator, the origin or the database schema
// changes: a profile seeded under an older schema would make every first start in
// it upgrade the database (building an index over 100 000 messages), and that would
// be measured as the baseline's start and memory.
export function corpusKey(preset) {
  const hash = createHash('sha256').update(ORIGIN);
  const files = [...['generate.ts', 'text.ts', 'page.ts'].map((file) => join('bench/corpus', file)), 'ui/store/database.ts'];
  for (const file of files) hash.update(readFileSync(join(root, file)));
  return `${preset}-${hash.digest('hex').slice(0, 12)}`;
}

/** A seeded Chromium profile of the preset (made once, reused while the corpus is the same). */
export async function seededProfile(preset) {
  const dir = join(PROFILES, corpusKey(preset));
  const recordFile = join(dir, 'seed.json');
  if (existsSync(recordFile)) return { dir, seed: JSON.parse(readFileSync(recordFile, 'utf8')) };
  rmSync(dir, { recursive: true, force: true });
  process.stderr.write(`seeding the ${preset} corpus (once)…\n`);
  const context = await chromium.launchPersistentContext(dir, { executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS });
  const seed = await seedCorpus(context, ORIGIN, preset).finally(() => context.close());
  process.stderr.write(
    `seeded ${seed.conversations} conversations, ${seed.messages} messages (${(seed.characters / 1e6).toFixed(1)} M characters), ${seed.parked} parked items in ${(seed.ms / 1000).toFixed(0)} s\n`,
  );
  writeFileSync(recordFile, JSON.stringify(seed));
  return { dir, seed };
}

/**
 * A browser on a fresh copy of the preset's seeded profile, the probe in every page;
 * `close()` removes the copy.
 */
export async function seededBrowser(preset) {
  const { dir, seed } = await seededProfile(preset);
  const copy = mkdtempSync(join(tmpdir(), `lumaro-bench-${preset}-`));
  cpSync(dir, copy, { recursive: true });
  const context = await chromium.launchPersistentContext(copy, {
    executablePath: '/usr/bin/chromium',
    args: CHROMIUM_ARGS,
    viewport: { width: 1280, height: 800 },
  });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: ORIGIN });
  await context.addInitScript({ path: PROBE });
  return {
    context,
    seed,
    async close() {
      await context.close();
      rmSync(copy, { recursive: true, force: true });
    },
  };
}

/** Opens the app and waits until `landmark` (the top one by default) is open with its last card painted. */
export async function openApp(browser, landmark = 'largest') {
  const page = await browser.context.newPage();
  // A page busy with a large corpus may answer late: the figures tell how late.
  page.setDefaultTimeout(600_000);
  await page.goto(ORIGIN);
  const ms = await page.evaluate((arg) => window.__probe.sinceStart('open', arg), openArg(browser.seed, landmark));
  return { page, ms };
}

/** What the probe's `open` condition waits for: the landmark's title active and its last card shown. */
export function openArg(seed, landmark) {
  return { title: seed.titles[seed.landmarks[landmark]], id: seed.lastMessages[landmark] };
}

/** Runs `act` and resolves with the probe's timing from its input to the painted `condition`. */
export async function timed(page, condition, arg, act, timeout = 120_000) {
  const run = await page.evaluate(([name, value, limit]) => window.__probe.arm(name, value, limit), [condition, arg, timeout]);
  await act();
  return page.evaluate((id) => window.__probe.result(id), run);
}

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

const figure = (value, unit) => `${value >= 100 ? value.toFixed(0) : value.toFixed(1)} ${unit}`;

/**
 * Prints "name: ours X, baseline Y, ratio Z" and whether the ratio meets its goal;
 * `atLeast` marks a figure cut short by a time limit (the true one is larger).
 */
export function report(name, ours, baseline, goal, { unit = 'ms', atLeast = false } = {}) {
  const ratio = ours / baseline;
  const met = ratio <= goal && !atLeast;
  const bound = atLeast ? '≥ ' : '';
  console.log(
    `${name}: ours ${bound}${figure(ours, unit)}, baseline ${figure(baseline, unit)}, ratio ${bound}${ratio.toFixed(2)} (goal ≤ ${goal}: ${met ? 'meets' : 'MISSES'})`,
  );
  return met;
}

/** Prints a single figure against an absolute goal. */
export function reportLimit(name, value, limit, { unit = 'ms', atLeast = false } = {}) {
  const met = value <= limit && !atLeast;
  console.log(`${name}: ${atLeast ? '≥ ' : ''}${figure(value, unit)} (goal ≤ ${limit} ${unit}: ${met ? 'meets' : 'MISSES'})`);
  return met;
}
