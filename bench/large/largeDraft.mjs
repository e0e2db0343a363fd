// Editor: keystroke to paint while typing at the end of a 1 MB draft in the
// workbench, against a bare CodeMirror editor with the Markdown mode on the same text.
import { ORIGIN, ROUNDS, median, openApp, openArg, report, seededBrowser, timed } from './harness.mjs';

const KEYS = Number(process.env.BENCH_KEYS ?? 40);
const WARMUP_KEYS = 5;
// Plain keys only: Playwright types other characters without key events.
const TEXT = 'the quick brown fox jumps over the lazy dog ';

async function typeKeys(page) {
  const samples = [];
  for (let i = 0; i < WARMUP_KEYS + KEYS; i++) {
    const { ms } = await timed(page, 'painted', null, () => page.keyboard.type(TEXT[i % TEXT.length]));
    if (i >= WARMUP_KEYS) samples.push(ms);
    // Let follow-up work (draft saves, parsing) settle so keystrokes do not overlap.
    await page.waitForTimeout(40);
  }
  return samples;
}

async function caretAtEnd(page) {
  await page.locator('.cm-content').click();
  await page.keyboard.press('Control+End');
}

export async function largeDraftBench() {
  const browser = await seededBrowser('standard');
  const ours = [];
  const baseline = [];
  try {
    const id = browser.seed.landmarks.largeDraft;
    const arg = openArg(browser.seed, 'largeDraft');
    for (let r = 0; r < ROUNDS; r++) {
      const { page } = await openApp(browser);
      await timed(page, 'open', arg, () => page.locator('.conversation-title', { hasText: arg.title }).click());
      await caretAtEnd(page);
      ours.push(...(await typeKeys(page)));
      await page.close();

      const bare = await browser.context.newPage();
      await bare.goto(`${ORIGIN}/__corpus.html`);
      await bare.waitForFunction(() => window.lumaroCorpus !== undefined);
      await bare.evaluate(async (conversationId) => {
        window.lumaroCorpus.mountBareEditor(await window.lumaroCorpus.storedDraft(conversationId));
      }, id);
      await caretAtEnd(bare);
      baseline.push(...(await typeKeys(bare)));
      await bare.close();
    }
  } finally {
    await browser.close();
  }
  return report('editor keystroke in a 1 MB draft', median(ours), median(baseline), 1.3);
}
