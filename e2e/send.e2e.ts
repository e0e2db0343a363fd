import type { Locator, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { BUILTIN_FIXED_VERSIONS } from '../ui/store/builtins';
import { useBrowser } from './support/browser';
import {
  editor,
  inputHandled,
  messageCards,
  patchStoredSettings,
  pressWithControl,
  startWorkbench,
  storedRecords,
  until,
} from './support/workbench';

const PAD = '\n'.repeat(8);
const contentOf = (name: string) => BUILTIN_FIXED_VERSIONS.find((v) => v.name === name)!.content;

const editorLines = (page: Page) => page.locator('.cm-content .cm-line').allTextContents();
const cardTexts = (page: Page) =>
  page.locator('.message-card .message-text').evaluateAll((els) => els.map((el) => (el.textContent ?? '').trim()));
const button = (page: Page, name: string) => page.locator('.action-row').getByRole('button', { name, exact: true });
const clipboard = (page: Page) => page.evaluate(() => navigator.clipboard.readText());

/** A fresh database with one new conversation, the caret after "1. ". */
async function openWorkbench(browser: ReturnType<typeof useBrowser>): Promise<Page> {
  const page = await browser.open();
  await startWorkbench(page);
  await until(() => editor(page).evaluate((el) => el.contains(document.activeElement)), true);
  return page;
}

/** Types into the editor where the caret stands and sends with the button. */
async function typeAndSend(page: Page, text: string) {
  const before = await messageCards(page).count();
  await page.keyboard.type(text);
  await button(page, '发送').click();
  await until(() => messageCards(page).count(), before + 1);
}

async function hoverAction(card: Locator, label: string) {
  await card.hover();
  await card.getByRole('button', { name: label, exact: true }).click();
}

describe('send, copy and park', () => {
  const browser = useBrowser();

  it('sends: merged clipboard, a new card, the toast and a reset editor with the caret at the start', async () => {
    const page = await openWorkbench(browser);
    await expect(page.getByText('还没有已发送内容。在下方编辑并发送，将合并复制到剪贴板。').isVisible()).resolves.toBe(true);
    await typeAndSend(page, 'Hello');

    expect(await clipboard(page)).toBe(`1. Hello${PAD}\n\n${contentOf('节省Token')}`);
    expect(await cardTexts(page)).toEqual(['Hello']);
    await page.getByText('已合并复制到剪贴板').waitFor();
    await until(() => editorLines(page), Array(9).fill(''));
    // The editor has the focus and the caret on the first line.
    await page.keyboard.type('X');
    await until(() => editorLines(page), ['X', ...Array(8).fill('')]);
  });

  it('a white-space-only draft disables send and park, and the send shortcut inserts nothing', async () => {
    const page = await openWorkbench(browser);
    await page.keyboard.press('ControlOrMeta+a');
    await page.keyboard.type('   ');
    await until(() => button(page, '发送').isDisabled(), true);
    expect(await button(page, '挂起').isDisabled()).toBe(true);

    const lines = await editorLines(page);
    await pressWithControl(page, 'ControlRight', 'Enter');
    await inputHandled(page);
    expect(await editorLines(page)).toEqual(lines);
    expect(await messageCards(page).count()).toBe(0);

    // With text the same shortcut sends, still without inserting a line break.
    await page.keyboard.type('go');
    await pressWithControl(page, 'ControlRight', 'Enter');
    await until(() => cardTexts(page), ['go']);
    await until(() => editorLines(page), Array(9).fill(''));
  });

  it('a click on the blocked AI-optimise button shows what blocks it', async () => {
    const page = await openWorkbench(browser);
    const ai = button(page, 'AI优化');
    const clickAi = async () => {
      // A disabled button takes no clicks itself; its wrapper must still hear this one.
      const box = (await ai.boundingBox())!;
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    };
    expect(await ai.isDisabled()).toBe(true);
    expect(await ai.getAttribute('title')).toBe('AI优化（左Ctrl+Enter）：请先在设置中配置并测试 API Key');
    await clickAi();
    await page.locator('.toast-error', { hasText: '请先在设置中配置并测试 API Key' }).waitFor();

    await patchStoredSettings(page, { aiKeyVerified: true });
    await page.reload();
    await editor(page).click();
    await page.keyboard.press('ControlOrMeta+a');
    await page.keyboard.press('Delete');
    await until(() => ai.getAttribute('title'), 'AI优化（左Ctrl+Enter）：输入内容为空');
    await clickAi();
    await page.locator('.toast-info', { hasText: '输入内容为空' }).waitFor();
  });

  it('parks the draft into the right column and resets the editor', async () => {
    const page = await openWorkbench(browser);
    await page.keyboard.type('an idea');
    await button(page, '挂起').click();
    await page.getByText('挂起成功').waitFor();
    await page.locator('.right-column').getByText('an idea').first().waitFor();
    await until(() => editorLines(page), Array(9).fill(''));
    expect(await messageCards(page).count()).toBe(0);
  });

  it('"复制（含固定内容）" merges with the fixed version chosen after sending', async () => {
    const page = await openWorkbench(browser);
    await typeAndSend(page, 'Hello');
    await page.getByRole('combobox', { name: '固定内容' }).selectOption({ label: '常规' });
    await page.evaluate(() => navigator.clipboard.writeText(''));

    await hoverAction(messageCards(page).first(), '复制（含固定内容）');
    await page.getByText('已复制（含固定内容）').waitFor();
    expect(await clipboard(page)).toBe(`1. Hello${PAD}\n\n${contentOf('常规')}`);
  });

  it('deletes a message only after confirmation', async () => {
    const page = await openWorkbench(browser);
    await typeAndSend(page, 'Hello');
    const dialog = page.getByRole('alertdialog');

    await hoverAction(messageCards(page).first(), '删除');
    await dialog.getByText('确定删除这条已发送内容？不可恢复。').waitFor();
    expect(await dialog.getByRole('heading').textContent()).toBe('删除消息');
    await dialog.getByRole('button', { name: '取消' }).click();
    await dialog.waitFor({ state: 'detached' });
    expect(await messageCards(page).count()).toBe(1);

    await hoverAction(messageCards(page).first(), '删除');
    await dialog.getByRole('button', { name: '删除' }).click();
    await until(() => messageCards(page).count(), 0);
    await page.getByText('还没有已发送内容。在下方编辑并发送，将合并复制到剪贴板。').waitFor();
  });

  it('back-fill puts the message into the editor and removes its card', async () => {
    const page = await openWorkbench(browser);
    await typeAndSend(page, 'first');
    await page.keyboard.type('unsaved');
    await hoverAction(messageCards(page).first(), '回填到输入框');
    await until(() => messageCards(page).count(), 0);
    await until(async () => (await editorLines(page))[0], '1. first');
  });

  it('a drag by the handle reorders the messages, and the order survives a reload', async () => {
    const page = await openWorkbench(browser);
    await typeAndSend(page, 'A');
    await typeAndSend(page, 'B');
    await typeAndSend(page, 'C');
    await until(() => cardTexts(page), ['A', 'B', 'C']);

    const last = messageCards(page).nth(2);
    await last.hover();
    const handle = await last.getByRole('button', { name: '拖拽排序' }).boundingBox();
    const target = await messageCards(page).first().boundingBox();
    await page.mouse.move(handle!.x + handle!.width / 2, handle!.y + handle!.height / 2);
    await page.mouse.down();
    await page.mouse.move(handle!.x + handle!.width / 2, handle!.y - 10, { steps: 5 });
    await page.mouse.move(target!.x + 40, target!.y + 5, { steps: 10 });
    await page.mouse.up();
    await until(() => cardTexts(page), ['C', 'A', 'B']);
    // The stored messages of this conversation (the one holding "C") by their order,
    // as the cards show them (a list item's number and the padding are not shown).
    const shown = (content: string) => content.trim().replace(/^\d+\.\s+/, '');
    const storedOrder = async () => {
      const stored = await storedRecords<{ content: string; order: number; conversationId: string }>(page, 'messages');
      const conversationId = stored.find((m) => shown(m.content) === 'C')?.conversationId;
      return stored
        .filter((m) => m.conversationId === conversationId)
        .sort((a, b) => a.order - b.order)
        .map((m) => shown(m.content));
    };
    await until(storedOrder, ['C', 'A', 'B'], 15_000);

    await page.reload();
    await until(() => cardTexts(page), ['C', 'A', 'B']);
  });
});
