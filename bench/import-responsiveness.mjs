// Imports a generated 50 MB export through the settings section of the production
// browser build and records the longest pause of a 10 ms heartbeat in the page while
// "导入中…" shows; the baseline is the longest pause while the page parses the same
// file itself, which an import on the page's own thread could not avoid. Prints both,
// and their ratio (below 1: the import holds the window up less than a parse alone).
// "导入中…" lasts until the toast, so the reload and render of the imported lists
// count too.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { build, preview } from 'vite';

const ROUNDS = Number(process.env.BENCH_ROUNDS ?? 3);
const PORT = Number(process.env.BENCH_PORT ?? 4191);
const CHROMIUM_ARGS = ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'];

function corpusFile() {
  const body = '这是一条用来撑大导出文件的消息。'.repeat(30);
  const conversations = Array.from({ length: 500 }, (_, i) => ({ id: `c${i}`, title: `会话 ${i}`, order: (i + 1) * 1000 }));
  const messages = Array.from({ length: 50_000 }, (_, i) => ({
    id: `m${i}`,
    conversationId: `c${i % 500}`,
    content: `${i} ${body}`,
    order: i,
  }));
  return JSON.stringify({ schema: 'vesko-corpus', version: 1, exportedAt: 0, conversations, messages, parkedItems: [], fixedVersions: [], favorites: [], settings: null });
}

// A pause is counted for the phase in which it began: importing while the button says so.
const startHeartbeat = () =>
  window.eval(`window.__beat = { last: performance.now(), busy: false, longest: { busy: 0, idle: 0 } };
    window.__beatTimer = setInterval(() => {
      const now = performance.now();
      const phase = __beat.busy ? 'busy' : 'idle';
      __beat.longest[phase] = Math.max(__beat.longest[phase], now - __beat.last);
      __beat.last = now;
      __beat.busy = document.body.textContent.includes('导入中…');
    }, 10);`);
const stopHeartbeat = () => {
  clearInterval(window.__beatTimer);
  return window.__beat.longest;
};

async function importPause(browser, origin, path) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(origin);
  await page.getByRole('button', { name: '新建对话' }).click();
  await page.getByRole('button', { name: '设置', exact: true }).click();
  await page.getByRole('navigation', { name: '设置分区' }).getByRole('button', { name: '数据备份' }).click();
  const chooser = page.waitForEvent('filechooser');
  await page.getByRole('button', { name: '导入', exact: true }).click();
  await page.evaluate(startHeartbeat);
  await (await chooser).setFiles(path);
  await page.locator('.toast', { hasText: '导入成功' }).waitFor({ timeout: 600_000 });
  const pause = await page.evaluate(stopHeartbeat);
  await context.close();
  return pause;
}

async function parsePause(browser, origin, path) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(origin);
  await page.setContent('<input type="file">');
  await page.setInputFiles('input', path);
  await page.evaluate(startHeartbeat);
  await page.evaluate(async () => {
    const text = await document.querySelector('input').files[0].text();
    JSON.parse(text);
    await new Promise((resolve) => setTimeout(resolve, 50));
  });
  const pause = await page.evaluate(stopHeartbeat);
  await context.close();
  return pause.idle;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const scratch = mkdtempSync(join(tmpdir(), 'lumaro-import-bench-'));
const path = join(scratch, 'corpus.json');
writeFileSync(path, corpusFile());
const outDir = 'build/bench-import';
await build({ logLevel: 'warn', build: { outDir } });
const server = await preview({ preview: { port: PORT, strictPort: true }, build: { outDir } });
const origin = `http://127.0.0.1:${PORT}/`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS });
const results = { import: [], parse: [] };
try {
  for (let r = 0; r < ROUNDS; r++) {
    const pause = await importPause(browser, origin, path);
    results.import.push(pause.busy);
    results.parse.push(await parsePause(browser, origin, path));
  }
} finally {
  await browser.close();
  await server.close();
  rmSync(scratch, { recursive: true, force: true });
}
const importMs = median(results.import);
const parseMs = median(results.parse);
console.log(`longest pause, import of 50 MB: ${importMs.toFixed(0)} ms (median of ${ROUNDS})`);
console.log(`longest pause, bare parse:      ${parseMs.toFixed(0)} ms`);
console.log(`ratio import / parse: ${(importMs / parseMs).toFixed(2)}`);
