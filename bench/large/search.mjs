// Search: each keystroke of a common query (it matches most messages) and a rare
// one, from the key to the painted hit list, against a bare `includes` scan of
// pre-lowered texts in the same page; and the longest main-thread task per
// keystroke, which should stay under 100 ms whatever the number of hits.
import { ORIGIN, ROUNDS, median, openApp, report, reportLimit, seededBrowser, timed } from './harness.mjs';

const QUERIES = { common: 'prompt', rare: 'zephyrine' };
// A keystroke still unanswered after this long ends the measuring of its query.
const KEY_TIMEOUT_MS = Number(process.env.BENCH_KEY_TIMEOUT ?? 60_000);
// Long tasks are reported a little after they end.
const SETTLE_MS = 300;

/**
 * Types `query` key by key; per key: the time to the painted answer and the longest
 * task until the next key. Stops at the first key that times out.
 */
async function typeQuery(page, field, query, condition) {
  const keys = [];
  for (let i = 1; i <= query.length; i++) {
    const arg = { query: query.slice(0, i).toLowerCase() };
    const key = await timed(page, condition, arg, () => page.keyboard.type(query[i - 1]), KEY_TIMEOUT_MS);
    keys.push(key);
    if (key.timedOut) break;
  }
  await page.waitForTimeout(SETTLE_MS);
  const blocks = await page.evaluate(
    (spans) => spans.map(([from, to]) => window.__probe.longestTask(from, to)),
    keys.map((key, i) => [key.start, keys[i + 1]?.start ?? key.end + SETTLE_MS]),
  );
  await field.fill('');
  return { ms: keys.map((key) => key.ms), blocks, timedOut: keys.some((key) => key.timedOut) };
}

export async function searchBench() {
  const browser = await seededBrowser('standard');
  const results = {};
  for (const kind of Object.keys(QUERIES)) results[kind] = { ours: [], baseline: [], blocks: [], timedOut: false };
  try {
    const { page } = await openApp(browser);
    await page.getByRole('button', { name: '搜索', exact: true }).click();
    const field = page.getByRole('textbox', { name: '搜索全部对话' });
    // The first search reads the texts; that wait is not a keystroke's cost.
    await field.fill(QUERIES.rare);
    await page.locator('.search-hits').waitFor();
    await field.fill('');
    await field.focus();
    for (let r = 0; r < ROUNDS; r++) {
      for (const [kind, query] of Object.entries(QUERIES)) {
        const figures = results[kind];
        if (figures.timedOut) continue;
        const typed = await typeQuery(page, field, query, 'hits');
        figures.ours.push(...typed.ms);
        figures.blocks.push(...typed.blocks);
        figures.timedOut = typed.timedOut;
      }
    }
    await page.addScriptTag({ url: `${ORIGIN}/__corpus.js` });
    await page.evaluate(() => window.lumaroCorpus.mountSearchBaseline());
    const baselineField = page.getByRole('textbox', { name: 'baseline search' });
    for (let r = 0; r < ROUNDS; r++) {
      for (const [kind, query] of Object.entries(QUERIES)) {
        results[kind].baseline.push(...(await typeQuery(page, baselineField, query, 'baselineHits')).ms);
      }
    }
  } finally {
    await browser.close();
  }
  let met = true;
  for (const [kind, query] of Object.entries(QUERIES)) {
    const { ours, baseline, blocks, timedOut } = results[kind];
    // A timed-out key makes the median meaningless: the slowest key stands for the query then.
    const oursFigure = timedOut ? Math.max(...ours) : median(ours);
    met = report(`search keystroke, ${kind} query "${query}"`, oursFigure, median(baseline), 2, { atLeast: timedOut }) && met;
    met = reportLimit(`search longest block per keystroke, ${kind} query (worst)`, Math.max(...blocks), 100, { atLeast: timedOut }) && met;
  }
  return met;
}
