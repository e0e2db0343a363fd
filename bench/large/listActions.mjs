// List actions: colour (a swatch click), rename (Enter in the title field) and
// archive (the menu item), each to the changed row painted, with 5 000
// conversations against 50.
import { ROUNDS, median, openApp, report, seededBrowser, timed } from './harness.mjs';

const SWATCHES = [
  { label: '蓝', color: 'rgb(59, 130, 246)' },
  { label: '紫', color: 'rgb(139, 92, 246)' },
];

const escapeRegExp = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const titleRow = (page, title) => page.locator('.conversation-title').filter({ hasText: new RegExp(`^${escapeRegExp(title)}$`) });

const ATTEMPTS = 5;

/** Runs `act` until it succeeds, at most ATTEMPTS times; the last failure is thrown. */
async function retried(act) {
  for (let attempt = 1; ; attempt++) {
    try {
      return await act();
    } catch (error) {
      if (attempt === ATTEMPTS) throw error;
    }
  }
}

/**
 * Right-clicks the row until its menu shows `item`. The menu closes when the list
 * scrolls, so the row is brought into view (and that scroll delivered) before the
 * click; the list may also still scroll itself just after the previous action (a
 * renamed row kept in view), which closes a menu opened in that instant.
 */
async function menuItem(page, title, item) {
  const entry = page.getByRole('menuitem', { name: item });
  return retried(async () => {
    const row = titleRow(page, title);
    await row.scrollIntoViewIfNeeded();
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    await row.click({ button: 'right' });
    await entry.waitFor({ timeout: 10_000 });
    return entry;
  });
}

// A menu closed between its showing and the click would leave a click without a
// time limit waiting for good: every click on an item gives up and starts over.
async function openMenu(page, title, item) {
  await retried(async () => (await menuItem(page, title, item)).click({ timeout: 10_000 }));
}

async function colour(page, title) {
  const current = await titleRow(page, title)
    .locator('xpath=ancestor::*[contains(@class,"conversation-item")][1]//*[contains(@class,"conversation-dot")]')
    .evaluate((dot) => getComputedStyle(dot).backgroundColor);
  const swatch = SWATCHES.find((s) => s.color !== current);
  await openMenu(page, title, '颜色…');
  const button = page.locator('.color-picker').getByRole('button', { name: swatch.label, exact: true });
  await button.waitFor();
  return timed(page, 'rowColor', { title, color: swatch.color }, () => button.click());
}

async function rename(page, title) {
  await titleRow(page, title).dblclick();
  const field = page.locator('.conversation-rename');
  const renamed = `${title} 改`;
  await field.fill(renamed);
  return timed(page, 'rowShown', { title: renamed }, () => field.press('Enter'));
}

async function archive(page, title) {
  return retried(async () => {
    const item = await menuItem(page, title, '归档');
    return timed(page, 'rowGone', { title }, () => item.click({ timeout: 10_000 }));
  });
}

const ACTIONS = { colour, rename, archive };

async function measure(preset) {
  const browser = await seededBrowser(preset);
  const figures = { colour: [], rename: [], archive: [] };
  try {
    const { page } = await openApp(browser);
    const titles = [...browser.seed.listTop];
    for (let r = 0; r < ROUNDS + 1; r++) {
      for (const [name, act] of Object.entries(ACTIONS)) {
        const { ms } = await act(page, titles.shift());
        // The first round warms up.
        if (r > 0) figures[name].push(ms);
      }
    }
  } finally {
    await browser.close();
  }
  return figures;
}

export async function listActionsBench() {
  const wide = await measure('wide');
  const small = await measure('small');
  let met = true;
  for (const name of Object.keys(ACTIONS)) {
    met = report(`list action ${name}, 5 000 conversations vs 50`, median(wide[name]), median(small[name]), 2) && met;
  }
  return met;
}
