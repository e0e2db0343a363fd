import { describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { useBrowser } from './support/browser';
import { editor, until } from './support/workbench';

const SAVE_TOKEN_ID = 'builtin-fixed-save-token';
const REGULAR_CONTENT = '执行任务前，请阅读并严格遵循项目规则和全局规则；如有冲突，以项目规则为准。';

/** A fresh database, with one new conversation open. */
async function openWorkbench(browser: ReturnType<typeof useBrowser>): Promise<Page> {
  const page = await browser.open();
  await page.getByRole('button', { name: '新建对话' }).click();
  await page.locator('.right-column').waitFor();
  return page;
}

const selector = (page: Page) => page.getByRole('combobox', { name: '固定内容' });
const pool = (page: Page) => page.getByRole('dialog').filter({ hasText: '固定内容池' });
const versionCard = (page: Page, id: string) => pool(page).locator(`.version-card[data-version-id="${id}"]`);
const itemCard = (page: Page, title: string) => page.locator('.right-column .item-card').filter({ hasText: title });
// Line by line: the text of empty lines in the editor's DOM is not a plain line feed.
const editorText = async (page: Page) => (await editor(page).locator('.cm-line').allTextContents()).join('\n');
const clipboard = (page: Page) => page.evaluate(() => navigator.clipboard.readText());

async function hoverAction(card: Locator, label: string): Promise<void> {
  await card.hover();
  await card.getByRole('button', { name: label }).click();
}

async function optionLabels(page: Page): Promise<string[]> {
  return selector(page).locator('option').allTextContents();
}

describe('fixed content pool', () => {
  const browser = useBrowser();

  it('starts with the built-in versions and favourites; "✎ 编辑" opens the pool and keeps the choice', async () => {
    const page = await openWorkbench(browser);
    expect(await optionLabels(page)).toEqual(['无', '常规', '直接上线', '节省Token', '✎ 编辑']);
    expect(await selector(page).inputValue()).toBe(SAVE_TOKEN_ID);

    await page.getByRole('tab', { name: '收藏' }).click();
    expect(await page.locator('.right-column .item-title').allTextContents()).toEqual([
      '无人值守',
      '方案整理',
      '极简回复',
      '事项推进',
      '功能探讨',
      '项目交接',
    ]);

    await selector(page).selectOption({ label: '✎ 编辑' });
    await pool(page).waitFor();
    expect(await pool(page).locator('.version-name').allTextContents()).toEqual(['常规', '直接上线', '节省Token']);
    expect(await selector(page).inputValue()).toBe(SAVE_TOKEN_ID);
  });

  it('saves only the content when the name is left blank, and reopens with the stored texts after a cancel', async () => {
    const page = await openWorkbench(browser);
    await selector(page).selectOption({ label: '✎ 编辑' });
    const card = versionCard(page, 'builtin-fixed-regular');

    await card.getByRole('button', { name: '编辑' }).click();
    await card.getByPlaceholder('版本名称').fill('  ');
    await card.getByPlaceholder('固定内容正文…').fill('新的规则\n第二行');
    await card.getByRole('button', { name: '保存' }).click();
    // The save writes and reads the pool back; wait for it before checking the name.
    await until(() => card.locator('.version-preview').textContent(), '新的规则 第二行');
    expect(await card.locator('.version-name').textContent()).toBe('常规');

    await card.getByRole('button', { name: '编辑' }).click();
    await card.getByPlaceholder('版本名称').fill('丢弃的名字');
    await card.getByPlaceholder('固定内容正文…').fill('丢弃的正文');
    await card.getByRole('button', { name: '取消' }).click();
    await card.getByRole('button', { name: '编辑' }).click();
    expect(await card.getByPlaceholder('版本名称').inputValue()).toBe('常规');
    expect(await card.getByPlaceholder('固定内容正文…').inputValue()).toBe('新的规则\n第二行');
  });
});

describe('parked drafts and favourites', () => {
  const browser = useBrowser();

  it('"复制正文" puts the favourite on the clipboard', async () => {
    const page = await openWorkbench(browser);
    await page.getByRole('tab', { name: '收藏' }).click();
    await hoverAction(itemCard(page, '极简回复'), '复制正文');
    await page.getByText('已复制收藏正文').waitFor();
    expect(await clipboard(page)).toBe(
      '请重新以极简方式回复：仅输出关键结论与最终结果，省略过程、推理与铺垫；如需我协助或确认，也用最少的话说清所需操作即可。',
    );
  });

  it('parks the draft and back-fills it below the current draft', async () => {
    const page = await openWorkbench(browser);
    await editor(page).click();
    await page.keyboard.press('ControlOrMeta+a');
    await page.keyboard.type('挂起的想法');
    await page.getByRole('button', { name: '挂起' }).click();
    await page.getByText('挂起成功').waitFor();
    const card = itemCard(page, '挂起的想法');
    await card.waitFor();

    await editor(page).click();
    await page.keyboard.press('ControlOrMeta+a');
    await page.keyboard.type('当前草稿');
    await hoverAction(card, '回填到输入框');
    await card.waitFor({ state: 'detached' });
    await page.getByText('把不确定的灵感挂起在这里，稍后再决定。').waitFor();
    expect(await editorText(page)).toBe('当前草稿\n\n挂起的想法');
  });

  it('"转为发送" copies the text merged with the fixed content and moves it to the messages', async () => {
    const page = await openWorkbench(browser);
    await page.getByRole('tab', { name: '挂起' }).click();
    await page.getByRole('button', { name: '新增' }).click();
    const dialog = page.getByRole('dialog').filter({ hasText: '新增挂起' });
    await dialog.getByPlaceholder('内容…（Cmd·Ctrl+Enter 提交）').fill('要发送的挂起');
    await dialog.getByRole('button', { name: '创建' }).click();
    await dialog.waitFor({ state: 'detached' });

    await selector(page).selectOption({ label: '常规' });
    await hoverAction(itemCard(page, '要发送的挂起'), '转为发送');
    await page.getByText('已转为发送并复制').waitFor();
    expect(await clipboard(page)).toBe(`要发送的挂起\n\n${REGULAR_CONTENT}`);
    await page.locator('.message-card').filter({ hasText: '要发送的挂起' }).waitFor();
    expect(await itemCard(page, '要发送的挂起').count()).toBe(0);
  });
});
