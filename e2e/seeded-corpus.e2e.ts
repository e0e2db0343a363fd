// The main paths once more on a seeded corpus of 1 000 conversations (a 2 000-message
// conversation on top, a 200 000-character message, a 1 MB draft, parked items):
// open and switch, type and send, search and jump, colour, rename, archive, park.
// One browser context holds the corpus for the whole file; each test opens the app anew.
import { chromium, type Browser, type Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { CORPUS_PRESETS, LANDMARKS, RARE_WORD, planCorpus, type Landmark } from '../bench/corpus/generate';
import type { SeedResult } from '../bench/corpus/page';
import { seedCorpus } from './support/seededCorpus';
import { CHROMIUM_ARGS } from './support/browser';
import { BASE_URL } from './support/config';
import { editor, messageCards, storedRecords, until } from './support/workbench';

// A busy two-core machine: a large corpus takes its time, never a fixed one.
const SLOW = 120_000;

const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const titleRow = (page: Page, title: string) =>
  page.locator('.conversation-title').filter({ hasText: new RegExp(`^${escapeRegExp(title)}$`) });
const rowOf = (page: Page, title: string) => page.locator('.conversation-item').filter({ has: titleRow(page, title) });
const activeTitle = (page: Page) => page.locator('.conversation-title[aria-current="true"]').textContent();
const actionButton = (page: Page, name: string) => page.locator('.action-row').getByRole('button', { name, exact: true });
const card = (page: Page, text: string) => messageCards(page).filter({ hasText: text });
const withoutListNumbers = (text: string) => text.replace(/^(\s*)\d+\. /gm, '$1#. ');
const cardById = (page: Page, id: string | null) => page.locator(`.message-card[data-message-id="${id}"]`);

describe('the workbench on a seeded corpus of 1 000 conversations', () => {
  let browser: Browser;
  let seed: SeedResult;
  // One page for the whole file: starting the app on this corpus is the slow part.
  // Each test begins by choosing the conversation it works in.
  let page: Page;

  const lastCard = (landmark: Landmark) => cardById(page, seed.lastMessages[landmark]);

  beforeAll(async () => {
    browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS });
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, baseURL: BASE_URL });
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: BASE_URL });
    seed = await seedCorpus(context, BASE_URL, 'lean');
    page = await context.newPage();
    page.setDefaultTimeout(SLOW);
    await page.goto('/');
    await lastCard('largest').waitFor();
  }, 600_000);
  afterEach(async () => {
    // Whatever a failed test left open (a menu, the search) closes.
    await page.keyboard.press('Escape');
  });
  afterAll(async () => {
    await browser?.close();
  });

  async function open(title: string) {
    await titleRow(page, title).click();
    await until(() => activeTitle(page), title, SLOW);
  }

  it('opens on the top conversation at its last card and switches between long and short histories', { timeout: 300_000 }, async () => {
    expect(await activeTitle(page)).toBe(LANDMARKS.largest.title);
    expect(await rowOf(page, LANDMARKS.largeDraft.title).count()).toBe(1);

    await open(LANDMARKS.twenty.title);
    await lastCard('twenty').waitFor();
    expect(await lastCard('largest').count()).toBe(0);
    await open(LANDMARKS.longMessage.title);
    await lastCard('longMessage').waitFor();
    await open(LANDMARKS.largest.title);
    await lastCard('largest').waitFor();
  });

  it('types and sends below a 200 000-character message; the draft of the large-draft conversation stays whole', { timeout: 300_000 }, async () => {
    await open(LANDMARKS.longMessage.title);
    await lastCard('longMessage').waitFor();
    await editor(page).click();
    await page.keyboard.type('seeded send check');
    await actionButton(page, '发送').click();
    await card(page, 'seeded send check').waitFor();
    const messages = await storedRecords<{ conversationId: string; content: string }>(page, 'messages');
    const sent = messages.filter((m) => m.content.includes('seeded send check'));
    expect(sent.map((m) => m.conversationId)).toEqual([seed.landmarks.longMessage]);

    await open(LANDMARKS.largeDraft.title);
    await until(() => editor(page).evaluate((el) => el.closest('.cm-editor') !== null), true, SLOW);
    // The editor may renumber the draft's lists; nothing else of the megabyte may change.
    const written = planCorpus(CORPUS_PRESETS.lean).conversations.find((c) => c.id === seed.landmarks.largeDraft)!.draft;
    const stored = await storedRecords<{ id: string; draft: string }>(page, 'conversations');
    const kept = stored.find((c) => c.id === seed.landmarks.largeDraft)!.draft;
    expect(withoutListNumbers(kept) === withoutListNumbers(written)).toBe(true);
  });

  it('finds the rare word in every message that has it and jumps to a hit far up a long history', { timeout: 300_000 }, async () => {
    await page.getByRole('button', { name: '搜索', exact: true }).click();
    await page.getByRole('textbox', { name: '搜索全部对话' }).fill(RARE_WORD);
    const hits = page.locator('.search-hit');
    await until(() => hits.count(), seed.rareMessages, SLOW);
    // The first message of the 2 000-message conversation: its card starts far out of view.
    const first = hits.filter({ hasText: LANDMARKS.largest.title });
    await first.click();
    const target = cardById(page, `${seed.landmarks.largest}-m0000`);
    await until(() => target.locator('mark').first().textContent(), RARE_WORD, SLOW);
    await until(
      () =>
        target.evaluate((el) => {
          const area = el.closest('.message-area')!.getBoundingClientRect();
          const box = el.getBoundingClientRect();
          return box.bottom > area.top && box.top < area.bottom;
        }),
      true,
      SLOW,
    );
    await page.getByRole('button', { name: '关闭搜索' }).click();
    await until(() => target.locator('mark').count(), 0, SLOW);
  });

  it('colours, renames and archives rows of the long list', { timeout: 300_000 }, async () => {
    const [coloured, renamed, archived] = seed.listTop;

    await titleRow(page, coloured).click({ button: 'right' });
    await page.getByRole('menuitem', { name: '颜色…' }).click();
    await page.locator('.color-picker').getByRole('button', { name: '无', exact: true }).click();
    await until(() => rowOf(page, coloured).locator('.conversation-dot.is-empty').count(), 1, SLOW);
    await titleRow(page, coloured).click({ button: 'right' });
    await page.getByRole('menuitem', { name: '颜色…' }).click();
    await page.locator('.color-picker').getByRole('button', { name: '绿', exact: true }).click();
    await until(
      () => rowOf(page, coloured).locator('.conversation-dot').evaluate((el) => getComputedStyle(el).backgroundColor),
      'rgb(48, 164, 108)',
      SLOW,
    );

    await titleRow(page, renamed).dblclick();
    await page.locator('.conversation-rename').fill(`${renamed} 已改名`);
    await page.locator('.conversation-rename').press('Enter');
    await titleRow(page, `${renamed} 已改名`).waitFor();

    await titleRow(page, archived).click({ button: 'right' });
    await page.getByRole('menuitem', { name: '归档' }).click();
    await page.getByText('已归档，可在设置中恢复').waitFor();
    await until(() => rowOf(page, archived).count(), 0, SLOW);

    const stored = await storedRecords<{ title: string; color: string; archived?: boolean }>(page, 'conversations');
    const byTitle = (title: string) => stored.find((c) => c.title === title);
    expect(byTitle(coloured)?.color).toBe('green');
    expect(byTitle(`${renamed} 已改名`)).toBeDefined();
    expect(byTitle(renamed)).toBeUndefined();
    expect(byTitle(archived)?.archived).toBe(true);
  });

  it('parks a draft beside a thousand parked items', { timeout: 300_000 }, async () => {
    await open(LANDMARKS.neutral.title);
    await editor(page).click();
    await page.keyboard.type('seeded park check');
    await actionButton(page, '挂起').click();
    await page.getByText('挂起成功').waitFor();
    await page.locator('.item-card', { hasText: 'seeded park check' }).waitFor();
    const parked = await storedRecords<{ conversationId: string; content: string }>(page, 'parkedItems');
    expect(parked.length).toBe(seed.parked + 1);
    expect(parked.filter((p) => p.content.includes('seeded park check')).map((p) => p.conversationId)).toEqual([
      seed.landmarks.neutral,
    ]);
  });
});
