// Runs inside bench/desktop.bench.sh (Xvfb, WebKitWebDriver, a private keyring).
// The shell and Debian's Chromium (--app, its own profile) each start cold on a
// fresh copy of the same seeded corpus; timed from the launch to the workbench
// painted with the largest conversation open, then the memory of each process tree.
import { chmodSync, cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, realpathSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { runnerImport } from 'vite';
import { corpusBundle } from '../corpus/seed.mjs';
import { CHROMIUM_ARGS, ORIGIN, PROFILES, corpusKey, median, openArg, report, seededProfile, serveApp } from '../large/harness.mjs';
import { breakdown, memoryAloneMb, processesOf, pssMb, topProcessesWith, treeOf } from './processes.mjs';

const root = resolve(import.meta.dirname, '../..');
const ROUNDS = Number(process.env.BENCH_DESKTOP_ROUNDS ?? 3);
// Memory is read once the page has had this long to settle after it was ready.
const SETTLE_MS = 5000;
const START_TIMEOUT_MS = 600_000;
const binary = realpathSync(process.env.LUMARO_BINARY);
const { module: webdriver } = await runnerImport(join(root, 'e2e/desktop/support/webdriver.ts'), { configFile: false, logLevel: 'warn' });
const { Session, waitFor } = webdriver;

// Set in the page as soon as possible after the launch: notes the wall-clock time of the
// first painted frame with the conversation open and its last card on the page.
const WATCH = `(function (title, id) {
  if (window.__readyWatch) return;
  window.__readyWatch = true;
  const holds = () => {
    const active = document.querySelector('.conversation-title[aria-current="true"]');
    return active && active.textContent === title && document.querySelector('.message-card[data-message-id="' + id + '"]');
  };
  const tick = () => {
    if (!holds()) return requestAnimationFrame(tick);
    const channel = new MessageChannel();
    channel.port1.onmessage = () => { window.__readyAt = performance.timeOrigin + performance.now(); };
    channel.port2.postMessage(null);
  };
  requestAnimationFrame(tick);
})`;

/** The driver starts the app with its own environment: a wrapper points the app at `dataHome`. */
function wrapperFor(dataHome) {
  const wrapper = join(dataHome, 'lumaro');
  writeFileSync(wrapper, `#!/bin/sh\nXDG_DATA_HOME='${dataHome}' exec '${binary}' "$@"\n`);
  chmodSync(wrapper, 0o755);
  return wrapper;
}

async function startShell(dataHome) {
  const session = await Session.start({ url: process.env.LUMARO_WEBDRIVER_URL, binary: wrapperFor(dataHome) });
  await waitFor(async () => (await session.execute('return document.readyState')) === 'complete', START_TIMEOUT_MS);
  return session;
}

/** The shell's data home with the corpus written by its own web view (made once per corpus). */
async function seededShellData() {
  const dir = join(PROFILES, `webkit-${corpusKey('standard')}`);
  const marker = join(dir, 'seed.json');
  if (existsSync(marker)) return dir;
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
  process.stderr.write('seeding the standard corpus in the shell (once)…\n');
  const session = await startShell(dir);
  try {
    await session.execute(
      `${await corpusBundle()}
      window.lumaroCorpus.seed('standard').then((r) => { window.__seeded = r; }, (e) => { window.__seedError = String(e); });
      return true;`,
    );
    const seeded = await waitFor(
      async () => session.execute('return window.__seeded ? JSON.stringify(window.__seeded) : window.__seedError ? "error: " + window.__seedError : null'),
      3_600_000,
    );
    if (seeded.startsWith('error: ')) throw new Error(`seeding the shell failed: ${seeded}`);
    writeFileSync(marker, seeded);
  } finally {
    await session.stop();
  }
  return dir;
}

// BENCH_DESKTOP_DETAIL=1 also prints each process's PSS and the mappings that hold most of it.
const DETAIL = Boolean(process.env.BENCH_DESKTOP_DETAIL);
// BENCH_DESKTOP_ONLY=shell or chromium measures one side only, to compare changes to it quickly.
const ONLY = process.env.BENCH_DESKTOP_ONLY ?? '';

function memoryOf(name, pids) {
  if (DETAIL) process.stderr.write(`${name}:\n${breakdown(pids)}\n`);
  const alone = memoryAloneMb(pids);
  return { pss: pssMb(pids), alone: alone?.alone ?? null, resident: alone?.resident ?? null };
}

const readyAt = (read) => waitFor(read, START_TIMEOUT_MS);

// Both windows show the page at the shell's size: a larger page lays out and paints
// more (more message cards mounted, a larger surface). Chromium's --window-size is the
// outer size, which holds its own title bar above the page in an app window.
const SHELL_VIEWPORT = { width: 1200, height: 800 };
const CHROMIUM_APP_TITLE_BAR = 56;
const VIEWPORT = 'return [innerWidth, innerHeight].join("x")';
const viewportText = ({ width, height }) => `${width}x${height}`;

function noteViewport(name, shown) {
  if (shown !== viewportText(SHELL_VIEWPORT)) process.stderr.write(`${name} shows the page at ${shown}, not ${viewportText(SHELL_VIEWPORT)}\n`);
}

async function shellRound(seededDir, target) {
  const dataHome = mkdtempSync(join(tmpdir(), 'lumaro-bench-shell-'));
  cpSync(seededDir, dataHome, { recursive: true });
  const launched = Date.now();
  const session = await startShell(dataHome);
  try {
    await session.execute(`${WATCH}(arguments[0], arguments[1]); return true;`, [target.title, target.id]);
    const ready = await readyAt(() => session.execute('return window.__readyAt || null'));
    await new Promise((r) => setTimeout(r, SETTLE_MS));
    // BENCH_DESKTOP_PROBE: a function body run in the shell's page before the memory is read; its answer is printed.
    if (process.env.BENCH_DESKTOP_PROBE) process.stderr.write(`probe: ${await session.execute(process.env.BENCH_DESKTOP_PROBE)}\n`);
    noteViewport('shell', await session.execute(VIEWPORT));
    const [app] = processesOf(binary, `XDG_DATA_HOME=${dataHome}`);
    return { start: ready - launched, ...memoryOf('shell', treeOf(app)) };
  } finally {
    await session.stop();
    rmSync(dataHome, { recursive: true, force: true });
  }
}

async function chromiumRound(profileDir, target) {
  const copy = mkdtempSync(join(tmpdir(), 'lumaro-bench-chromium-'));
  cpSync(profileDir, copy, { recursive: true });
  const launched = Date.now();
  const context = await chromium.launchPersistentContext(copy, {
    executablePath: '/usr/bin/chromium',
    headless: false,
    viewport: null,
    // Only the app window: no blank first tab beside it.
    ignoreDefaultArgs: ['about:blank'],
    args: [...CHROMIUM_ARGS, `--app=${ORIGIN}`, `--window-size=${SHELL_VIEWPORT.width},${SHELL_VIEWPORT.height + CHROMIUM_APP_TITLE_BAR}`],
  });
  try {
    const page = await waitFor(async () => context.pages().find((p) => p.url().startsWith(ORIGIN)), START_TIMEOUT_MS);
    await page.evaluate(`${WATCH}(${JSON.stringify(target.title)}, ${JSON.stringify(target.id)})`);
    const ready = await readyAt(() => page.evaluate('window.__readyAt || null'));
    await new Promise((r) => setTimeout(r, SETTLE_MS));
    noteViewport('chromium', await page.evaluate(`(() => { ${VIEWPORT} })()`));
    const roots = topProcessesWith(`--user-data-dir=${copy}`);
    return { start: ready - launched, ...memoryOf('chromium', roots.flatMap(treeOf)), pages: context.pages().length };
  } finally {
    await context.close();
    rmSync(copy, { recursive: true, force: true });
  }
}

const server = await serveApp({ built: true });
try {
  const { dir: profileDir, seed } = await seededProfile('standard');
  const shellData = await seededShellData();
  const target = openArg(seed, 'largest');
  const shell = [];
  const browser = [];
  for (let r = 0; r < ROUNDS; r++) {
    if (ONLY !== 'chromium') shell.push(await shellRound(shellData, target));
    if (ONLY !== 'shell') browser.push(await chromiumRound(profileDir, target));
  }
  const pick = (rounds, key) => median(rounds.map((round) => round[key]));
  for (const [name, rounds] of [['shell', shell], ['chromium', browser]]) {
    const figures = rounds.map((r) => `${r.pss.toFixed(0)}${r.alone === null ? '' : ` / ${r.alone.toFixed(0)}`} MB`);
    process.stderr.write(`${name} rounds (PSS / PSS with other copies of its programs left out): ${figures.join(', ')}\n`);
  }
  if (!ONLY) {
    // Other copies of Chromium or WebKit running meanwhile (tests, other benchmarks) lower
    // plain PSS by up to 200 MB, so plain PSS is judged only where page frames are hidden (without root).
    if ([...shell, ...browser].every((round) => round.alone !== null)) {
      report('desktop memory (PSS, all processes, other copies of the programs left out)', pick(shell, 'alone'), pick(browser, 'alone'), 0.6, { unit: 'MB' });
      console.log(`desktop memory (plain PSS, for reference): ours ${pick(shell, 'pss').toFixed(0)} MB, baseline ${pick(browser, 'pss').toFixed(0)} MB`);
      // PSS lends part of each shared library page to whatever else maps it (the X server's
      // Mesa, other GTK programs), which varies from run to run; this figure does not.
      console.log(`desktop memory (distinct resident pages, nothing shared outside, for reference): ours ${pick(shell, 'resident').toFixed(0)} MB, baseline ${pick(browser, 'resident').toFixed(0)} MB`);
    } else {
      report('desktop memory (PSS, all processes)', pick(shell, 'pss'), pick(browser, 'pss'), 0.6, { unit: 'MB' });
    }
    report('desktop cold start to the workbench ready', pick(shell, 'start'), pick(browser, 'start'), 0.8);
  }
} finally {
  await server.close();
}
