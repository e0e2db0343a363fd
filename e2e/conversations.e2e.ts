import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useBrowser } from './support/browser';
import { drag, storedRecords, until } from './support/workbench';
import { APP_VERSION } from '../build-config.mts';

const rows = (page: Page) => page.locator('.conversation-item');
const row = (page: Page, title: string) => rows(page).filter({ has: page.locator('.conversation-title', { hasText: title }) });
const titleOf = (page: Page, title: string) => row(page, title).locator('.conversation-title');

/** The list top to bottom: titles, "|" for the focus line, "∅" for an empty drop zone. */
async function layout(page: Page): Promise<string[]> {
  return page.locator('.conversation-list > li').evaluateAll((items) =>
    items.map((li) =>
      li.classList.contains('focus-line')
        ? '|'
        : li.classList.contains('conversation-drop-zone')
          ? '∅'
          : (li.querySelector('.conversation-title, .conversation-rename') as HTMLElement | null)?.textContent ?? '',
    ),
  );
}

/** The stored order of the conversations: titles above the focus line, '|', those below. */
async function storedLayout(page: Page): Promise<string[]> {
  const stored = await storedRecords<{ title: string; aboveLine: boolean; order: number }>(page, 'conversations');
  const titles = (above: boolean) =>
    stored
      .filter((c) => c.aboveLine === above)
      .sort((a, b) => a.order - b.order)
      .map((c) => c.title);
  return [...titles(true), '|', ...titles(false)];
}

async function rename(page: Page, from: string, to: string, finish: 'Enter' | 'Escape' | 'blur' = 'Enter') {
  await titleOf(page, from).dblclick();
  const field = page.locator('.conversation-rename');
  await field.fill(to);
  if (finish === 'blur') await field.evaluate((el) => (el as HTMLInputElement).blur());
  else await field.press(finish);
  await field.waitFor({ state: 'detached' });
}

/** From the welcome screen (or the column), creates conversations with the given titles. */
async function createConversations(page: Page, ...titles: string[]) {
  await page.locator('.welcome, .conversation-column').first().waitFor();
  for (const title of titles) {
    const before = await rows(page).count();
    const welcome = page.getByRole('button', { name: '新建对话' });
    if (await welcome.isVisible()) await welcome.click();
    else await page.getByRole('button', { name: '新建', exact: true }).click();
    await until(() => rows(page).count(), before + 1);
    await rename(page, '新对话', title);
    await titleOf(page, title).waitFor();
  }
}

async function openMenu(page: Page, title: string) {
  await titleOf(page, title).click({ button: 'right' });
  await page.getByRole('menu').waitFor();
}

async function choose(page: Page, title: string, item: string) {
  await openMenu(page, title);
  await page.getByRole('menuitem', { name: item }).click();
}

const isActive = (page: Page, title: string) =>
  titleOf(page, title).evaluate((el) => el.getAttribute('aria-current') === 'true');

describe('conversations', () => {
  const browser = useBrowser();

  it('starts on the welcome screen and creates the first conversation, which becomes active', async () => {
    const page = await browser.open();
    await page.getByRole('heading', { name: /Lumaro/ }).waitFor();
    const heading = page.getByRole('heading', { name: /Lumaro/ });
    expect(await heading.evaluate((el) => getComputedStyle(el).fontSize)).toBe('22px');
    expect(await page.locator('.welcome-version').textContent()).toBe(`v${APP_VERSION}`);
    await page.getByText('为与 AI 的对话建立你的私人语料库。新建一个对话开始，编辑并发送内容即合并复制到剪贴板。').waitFor();
    await page.getByRole('button', { name: '新建对话' }).click();
    await titleOf(page, '新对话').waitFor();
    expect(await isActive(page, '新对话')).toBe(true);
    await page.reload();
    await titleOf(page, '新对话').waitFor();
  });

  it('renames with double-click: Enter stores trimmed text, Escape and blank text keep the old title', async () => {
    const page = await browser.open();
    await createConversations(page, '旧标题');
    await titleOf(page, '旧标题').dblclick();
    const field = page.locator('.conversation-rename');
    expect(await field.evaluate((el: HTMLInputElement) => [document.activeElement === el, el.selectionStart, el.selectionEnd])).toEqual([true, 0, 3]);
    await field.press('Escape');
    await rename(page, '旧标题', '不要的', 'Escape');
    await rename(page, '旧标题', '   ');
    expect(await layout(page)).toEqual(['旧标题', '|', '∅']);
    await rename(page, '旧标题', '  新标题  ', 'blur');
    await until(() => layout(page), ['新标题', '|', '∅']);
    // The title field swallows the right-click: no menu while renaming.
    await titleOf(page, '新标题').dblclick();
    await page.locator('.conversation-rename').click({ button: 'right' });
    expect(await page.getByRole('menu').count()).toBe(0);
  });

  it('the row menu moves rows across the focus line, colours them and archives them', async () => {
    const page = await browser.open();
    await createConversations(page, 'a', 'b');
    await openMenu(page, 'a');
    expect(await page.getByRole('menuitem').allTextContents()).toEqual(['重命名', '颜色…', '上移', '下移', '归档', '删除']);
    await page.keyboard.press('Escape');
    await page.getByRole('menu').waitFor({ state: 'detached' });

    await choose(page, 'b', '下移');
    await until(() => layout(page), ['a', '|', 'b']);
    await choose(page, 'b', '下移'); // the bottom row stays
    await choose(page, 'a', '下移');
    await until(() => layout(page), ['∅', '|', 'a', 'b']);
    await choose(page, 'a', '上移');
    await until(() => layout(page), ['a', '|', 'b']);

    await choose(page, 'a', '颜色…');
    const swatches = page.locator('.color-swatch');
    expect(await swatches.evaluateAll((els) => els.map((el) => el.getAttribute('title')))).toEqual(['无', '灰', '红', '橙', '黄', '绿', '蓝', '紫']);
    expect(await swatches.first().textContent()).toBe('∅');
    await page.getByRole('button', { name: '红', exact: true }).click();
    await page.locator('.color-picker').waitFor({ state: 'detached' });
    await until(
      () => row(page, 'a').locator('.conversation-dot').evaluate((el) => getComputedStyle(el).backgroundColor),
      'rgb(229, 72, 77)',
    );

    await titleOf(page, 'b').click();
    await until(() => isActive(page, 'b'), true);
    await choose(page, 'b', '归档');
    await page.getByText('已归档，可在设置中恢复').waitFor();
    await until(() => layout(page), ['a', '|', '∅']);
    expect(await isActive(page, 'a')).toBe(true);
    await choose(page, 'a', '归档');
    // Only archived conversations left: the main window stays, with an empty list.
    await page.getByText('暂无对话，点击下方新建').waitFor();
  });

  it('a scroll of the list closes the row menu; the message pane scrolling by itself does not', async () => {
    const page = await browser.open();
    await createConversations(page, 'a');
    await openMenu(page, 'a');
    await page.locator('.message-area-empty').dispatchEvent('scroll');
    // Two frames later the menu is still there: a close would have been drawn by then.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    expect(await page.getByRole('menu').count()).toBe(1);
    await page.locator('.conversation-list-scroll').dispatchEvent('scroll');
    await page.getByRole('menu').waitFor({ state: 'detached' });
  });

  it('drags rows onto the focus line and into the empty drop zones', async () => {
    const page = await browser.open();
    await createConversations(page, 'a', 'b');
    const line = page.locator('.focus-line');
    await drag(page, row(page, 'b'), line);
    await until(() => layout(page), ['a', '|', 'b']);
    await drag(page, row(page, 'a'), line);
    await until(() => layout(page), ['∅', '|', 'a', 'b']);
    const zone = page.locator('.conversation-drop-zone');
    expect((await zone.boundingBox())?.height).toBe(32);
    await drag(page, row(page, 'b'), zone);
    await until(() => layout(page), ['b', '|', 'a']);
    await until(() => storedLayout(page), ['b', '|', 'a'], 15_000);
    await page.reload();
    await until(() => layout(page), ['b', '|', 'a']);
  });

  it('asks before deleting, deletes for good and returns to the welcome screen', async () => {
    const page = await browser.open();
    await createConversations(page, '要删的');
    await choose(page, '要删的', '删除');
    const dialog = page.getByRole('alertdialog');
    await dialog.getByText('删除对话').waitFor();
    expect(await dialog.locator('p').textContent()).toBe(
      '永久删除「要删的」及其草稿、消息和挂起内容？本地内容立即删除，云端副本将同时删除；离线时会在联网后重试，不可恢复。若只想隐藏，请使用归档。',
    );
    await dialog.getByRole('button', { name: '取消' }).click();
    await dialog.waitFor({ state: 'detached' });
    await choose(page, '要删的', '删除');
    await page.getByRole('button', { name: '永久删除' }).click();
    await page.getByText('本地已永久删除').waitFor();
    await page.getByRole('button', { name: '新建对话' }).waitFor();
    await page.reload();
    await page.getByRole('button', { name: '新建对话' }).waitFor();
  });

  it('a very long or right-to-left title keeps the dialogs usable and its text in its own direction', async () => {
    const page = await browser.open();
    const long = '很长的标题'.repeat(300);
    const reversed = '\u202Eabc';
    await createConversations(page, reversed);
    // The rename field takes at most what the store keeps; set the long title through it.
    await createConversations(page, long.slice(0, 20));
    await rename(page, long.slice(0, 20), long);
    const longRow = rows(page).filter({ has: page.locator(`.conversation-title[title="${long}"]`) });
    // The rename is saved before the column shows it: wait for the row.
    await until(() => longRow.count(), 1, 15_000);
    for (const title of [long, reversed]) {
      const element = rows(page).locator(`.conversation-title[title="${title}"]`);
      expect(await element.getAttribute('dir')).toBe('auto');
    }

    await longRow.locator('.conversation-title').click({ button: 'right' });
    await page.getByRole('menuitem', { name: '删除' }).click();
    const confirm = page.getByRole('button', { name: '永久删除' });
    await confirm.waitFor();
    expect(await confirm.evaluate((el) => el.getBoundingClientRect().bottom <= window.innerHeight)).toBe(true);
    expect(await page.getByRole('alertdialog').locator('bdi').count()).toBe(1);
    await page.getByRole('button', { name: '取消' }).click();

    await longRow.locator('.conversation-title').click({ button: 'right' });
    await page.getByRole('menuitem', { name: '归档' }).click();
    await page.getByRole('button', { name: '设置', exact: true }).click();
    await page.getByRole('dialog').getByText('已归档对话').first().click();
    const archived = page.locator('.settings-row-title', { hasText: '很长的标题' });
    await archived.waitFor();
    const cut = await archived.evaluate((el) => ({
      ellipsis: getComputedStyle(el).textOverflow === 'ellipsis',
      clipped: el.scrollWidth > el.clientWidth,
      inside: el.getBoundingClientRect().right <= el.closest('[role="dialog"]')!.getBoundingClientRect().right,
    }));
    expect(cut).toEqual({ ellipsis: true, clipped: true, inside: true });
    expect(await page.getByRole('dialog').getByRole('button', { name: '恢复' }).isVisible()).toBe(true);
  });

  it('a conversation deleted in another tab leaves this tab’s list', async () => {
    const page = await browser.open();
    await createConversations(page, '保留的', '要删的');
    const other = await browser.context().newPage();
    await other.goto('/');
    await other.locator('.conversation-title', { hasText: '要删的' }).click({ button: 'right' });
    await other.getByRole('menuitem', { name: '删除' }).click();
    await other.getByRole('button', { name: '永久删除' }).click();
    await other.getByText('本地已永久删除').waitFor();
    await until(() => row(page, '要删的').count(), 0);
    await until(() => isActive(page, '保留的'), true);
  });

  it('stacks two toasts, older above, and a click dismisses one', async () => {
    const page = await browser.open();
    await createConversations(page, 'x', 'y');
    await choose(page, 'x', '归档');
    await choose(page, 'y', '删除');
    await page.getByRole('button', { name: '永久删除' }).click();
    const first = page.locator('.toast', { hasText: '已归档，可在设置中恢复' });
    const second = page.locator('.toast', { hasText: '本地已永久删除' });
    await second.waitFor();
    // Both read at one moment: the older toast may expire between two separate reads on a busy machine.
    const tops = await page.locator('.toast').evaluateAll((toasts) =>
      toasts.map((toast) => [toast.textContent, toast.getBoundingClientRect().y] as const),
    );
    const top = (text: string) => tops.find(([shown]) => shown?.includes(text))?.[1];
    expect(top('已归档，可在设置中恢复')!).toBeLessThan(top('本地已永久删除')!);
    await first.click();
    await first.waitFor({ state: 'detached' });
    expect(await second.isVisible()).toBe(true);
  });
});
