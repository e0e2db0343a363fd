// Conversation switch: a click on a conversation of 2 000 messages against one of
// 20, each time from a small third one, to its last card painted (the cost must
// not grow with the history). Send: a click on "发送" to the new card painted,
// with a 200 000-character message on screen against an empty conversation.
import { ROUNDS, median, openApp, openArg, report, seededBrowser, timed } from './harness.mjs';

const titleRow = (page, title) => page.locator('.conversation-title', { hasText: title });

/** Opens `landmark` with a click and waits for it, timed. */
function switchTo(page, seed, landmark) {
  const arg = openArg(seed, landmark);
  return timed(page, 'open', arg, () => titleRow(page, arg.title).click());
}

export async function switchBench() {
  const browser = await seededBrowser('standard');
  const figures = { largest: [], twenty: [] };
  try {
    const { page } = await openApp(browser);
    for (let r = 0; r < ROUNDS + 1; r++) {
      for (const landmark of r % 2 ? ['twenty', 'largest'] : ['largest', 'twenty']) {
        await switchTo(page, browser.seed, 'neutral');
        const { ms } = await switchTo(page, browser.seed, landmark);
        // The first round warms up.
        if (r > 0) figures[landmark].push(ms);
      }
    }
  } finally {
    await browser.close();
  }
  return report('switch to 2 000 messages vs 20', median(figures.largest), median(figures.twenty), 2);
}

export async function sendBench() {
  const browser = await seededBrowser('standard');
  const figures = { longMessage: [], empty: [] };
  let timedOut = false;
  try {
    const { page } = await openApp(browser);
    const sendButton = page.locator('.action-row').getByRole('button', { name: '发送', exact: true });
    for (let r = 0; r < ROUNDS + 1; r++) {
      for (const landmark of r % 2 ? ['empty', 'longMessage'] : ['longMessage', 'empty']) {
        // Only active: the cards waited for on a switch move on as messages are sent.
        const { title } = openArg(browser.seed, landmark);
        await timed(page, 'active', { title }, () => titleRow(page, title).click());
        // After a send the draft holds the padding newlines and a click may land below
        // them: the text replaces them all so it shows on the card's first line.
        await page.locator('.cm-content').click();
        await page.keyboard.press('Control+A');
        const text = `bench send ${landmark} ${r}`;
        await page.keyboard.type(text);
        await sendButton.waitFor({ state: 'visible' });
        const sent = await timed(page, 'card', { text }, () => sendButton.click());
        timedOut ||= sent.timedOut === true;
        if (r > 0) figures[landmark].push(sent.ms);
      }
    }
  } finally {
    await browser.close();
  }
  return report('send with a 200 000-character message on screen vs empty', median(figures.longMessage), median(figures.empty), 2, {
    atLeast: timedOut,
  });
}
