// Start-up: from navigation start to the workbench painted with the largest
// conversation (2 000 messages) open, against a page of the same origin that
// reads the same records bare through Dexie.
import { ORIGIN, ROUNDS, median, openApp, report, seededBrowser } from './harness.mjs';

export async function startupBench() {
  const browser = await seededBrowser('standard');
  const ours = [];
  const baseline = [];
  try {
    const id = browser.seed.landmarks.largest;
    // The first start writes the built-in content; it is not timed.
    await (await openApp(browser)).page.close();
    for (let r = 0; r < ROUNDS; r++) {
      const { page, ms } = await openApp(browser);
      ours.push(ms);
      await page.close();
      const bare = await browser.context.newPage();
      await bare.goto(`${ORIGIN}/__corpus.html?bareRead=${id}`);
      baseline.push(await bare.evaluate(() => window.lumaroBareRead));
      await bare.close();
    }
  } finally {
    await browser.close();
  }
  return report('start-up, 1 000 conversations, 2 000 messages open', median(ours), median(baseline), 1.5);
}
