// Lists far longer than the window: only the cards near the view are mounted,
// and scrolling to the newest card, search jumps and drag sorting still work.
import type { Locator, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useBrowser } from './support/browser';
import { messageId, seedCorpus } from './support/seedCorpus';
import { drag, editor, storedRecords, until } from './support/workbench';

const MESSAGES = 300;
// Seeding, a reload and a long list on a busy machine.
const TEST_TIME = 120_000;
const TARGET = 10;

/** Messages of different heights: one-liners, folded multi-line texts, lists and code. */
function history(): string[] {
  return Array.from({ length: MESSAGES }, (_, i) => {
    if (i === TARGET) return `定位目标 xQUARKx 第 ${i} 条`;
    if (i % 5 === 0) return `第 ${i} 条\n\n- 列表一\n- 列表二\n\n\`\`\`\ncode ${i}\n\`\`\``;
    if (i % 3 === 0) return `## 标题 ${i}\n\n正文第一段。\n\n正文第二段。`;
    return `第 ${i} 条 message ${'内容 '.repeat(i % 40)}`;
  });
}

const titles = (from: number, count: number) => Array.from({ length: count }, (_, i) => `对话 ${String(from + i).padStart(3, '0')}`);

const area = (page: Page) => page.locator('.message-area');
const card = (page: Page, index: number) => page.locator(`[data-message-id="${messageId(index)}"]`);

/** Whether the element lies wholly inside the visible part of its scroll box. */
const inView = (element: Locator, box: string) =>
  element.evaluate((el, selector) => {
    const outer = el.closest(selector)!.getBoundingClientRect();
    const inner = el.getBoundingClientRect();
    return inner.top >= outer.top - 1 && inner.bottom <= outer.bottom + 1;
  }, box);

const atBottom = (page: Page) =>
  area(page).evaluate((el) => Math.abs(el.scrollHeight - el.clientHeight - el.scrollTop) <= 2);

describe('a long message list', () => {
  const browser = useBrowser();

  it('opens at the newest card with only the cards near it mounted, and a send shows the new card at the bottom', async () => {
    const page = await browser.open();
    await seedCorpus(page, { above: titles(0, 3), below: [], messages: history() });
    await card(page, MESSAGES - 1).waitFor();
    await until(() => atBottom(page), true, 15_000);
    expect(await inView(card(page, MESSAGES - 1), '.message-area')).toBe(true);
    expect(await page.locator('.message-card').count()).toBeLessThan(60);

    // Read the history from the top, then send: the view goes down to the new card.
    await area(page).evaluate((el) => (el.scrollTop = 0));
    await card(page, 0).waitFor();
    await card(page, MESSAGES - 1).waitFor({ state: 'detached' });
    await editor(page).click();
    await page.keyboard.press('ControlOrMeta+a');
    await page.keyboard.type('新发送的一条');
    await page.locator('.action-row').getByRole('button', { name: '发送' }).click();
    const sent = page.locator('.message-card', { hasText: '新发送的一条' });
    await sent.waitFor({ timeout: 15_000 });
    await until(() => atBottom(page), true, 15_000);
    await until(() => inView(sent, '.message-area'), true);
  }, TEST_TIME);

  it('a search jump to a card that is not mounted mounts it, centres it and marks the match', async () => {
    const page = await browser.open();
    await seedCorpus(page, { above: titles(0, 3), below: [], messages: history() });
    await card(page, MESSAGES - 1).waitFor();
    expect(await card(page, TARGET).count()).toBe(0);

    await page.getByRole('button', { name: '搜索', exact: true }).click();
    await page.getByRole('textbox', { name: '搜索全部对话' }).fill('quark');
    const hit = page.locator('.search-hit');
    await hit.first().waitFor({ timeout: 15_000 });
    await hit.first().click();

    const target = card(page, TARGET);
    await until(() => target.locator('mark').allTextContents(), ['QUARK'], 15_000);
    await until(() => inView(target, '.message-area'), true, 15_000);
  }, TEST_TIME);
});

describe('a long conversation list', () => {
  const browser = useBrowser();

  it('drags rows where most rows are not mounted, across the focus line and within a group', async () => {
    const page = await browser.open();
    await seedCorpus(page, { above: titles(0, 60), below: titles(60, 60), messages: ['一条'] });
    expect(await page.locator('.conversation-item').count()).toBeLessThan(60);
    expect(await page.locator('.focus-line').count()).toBe(0);

    // Scroll down to the focus line, 60 rows below the top.
    const box = page.locator('.conversation-list-scroll');
    await box.evaluate((el) => (el.scrollTop = 60 * 36 - el.clientHeight / 2));
    const line = page.locator('.focus-line');
    await line.waitFor();
    const row = (title: string) => page.locator('.conversation-item', { hasText: title });

    await drag(page, row('对话 060'), line);
    const stored = async () => {
      const records = await storedRecords<{ title: string; aboveLine: boolean; order: number }>(page, 'conversations');
      const group = (above: boolean) =>
        records
          .filter((c) => c.aboveLine === above)
          .sort((a, b) => a.order - b.order)
          .map((c) => c.title);
      return { above: group(true), below: group(false) };
    };
    await until(stored, { above: titles(0, 61), below: titles(61, 59) }, 15_000);

    await drag(page, row('对话 063'), row('对话 058'));
    await until(
      stored,
      {
        above: [...titles(0, 58), '对话 063', '对话 058', '对话 059', '对话 060'],
        below: [...titles(61, 2), ...titles(64, 56)],
      },
      15_000,
    );
  }, TEST_TIME);
});
