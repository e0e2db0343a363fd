import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useBrowser } from './support/browser';
import { editor, storedSettings, until } from './support/workbench';

const lines = (page: Page) => page.locator('.cm-content .cm-line').allTextContents();
const fontSize = (page: Page) => page.locator('.cm-editor').evaluate((el) => getComputedStyle(el).fontSize);

/** A fresh database with one new conversation; the editor has the focus after "1. ". */
async function openWorkbench(browser: ReturnType<typeof useBrowser>): Promise<Page> {
  const page = await browser.open();
  await page.getByRole('button', { name: '新建对话' }).click();
  await editor(page).waitFor();
  await until(() => editor(page).evaluate((el) => el.contains(document.activeElement)), true);
  return page;
}

/** The raw text, read through select-all and copy. */
async function rawText(page: Page): Promise<string> {
  await page.keyboard.press('Control+a');
  await page.keyboard.press('Control+c');
  return page.evaluate(() => navigator.clipboard.readText());
}

async function replaceText(page: Page, text: string) {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.keyboard.press('Control+a');
  await page.keyboard.press('Control+v');
}

describe('draft editor', () => {
  const browser = useBrowser();

  it('Enter in divider mode puts "---" and the next number below, the caret after it', async () => {
    const page = await openWorkbench(browser);
    await page.keyboard.type('foo');
    await page.keyboard.press('Enter');
    await page.keyboard.type('bar');
    // The divider is drawn as a rule away from the caret.
    expect((await lines(page)).slice(0, 3)).toEqual(['1. foo', '', '2. bar']);
    expect(await page.locator('.cm-line').nth(1).locator('.cm-md-rule').count()).toBe(1);
    expect(await rawText(page)).toBe('1. foo\n---\n2. bar' + '\n'.repeat(8));
  });

  it('shows raw marks on the caret line only', async () => {
    const page = await openWorkbench(browser);
    await replaceText(page, '# Heading\n\n- item *em*\n\n> quote\n\nplain');
    await until(() => lines(page), ['Heading', '', '• item em', '', 'quote', '', 'plain']);

    await page.keyboard.press('Control+Home');
    await until(async () => (await lines(page))[0], '# Heading');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await until(() => lines(page), ['Heading', '', '- item *em*', '', 'quote', '', 'plain']);
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await until(() => lines(page), ['Heading', '', '• item em', '', '> quote', '', 'plain']);
  });

  it('returns to a visited conversation with its caret, and undo stays within the conversation', async () => {
    const page = await openWorkbench(browser);
    await page.keyboard.type('alpha beta');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    await page.getByRole('button', { name: '新建', exact: true }).click();
    await until(() => page.locator('.conversation-item').count(), 2);
    await until(async () => (await lines(page))[0], '1. ');
    await page.keyboard.type('gamma');
    await page.keyboard.press('Control+z');
    await page.keyboard.press('Control+z');
    // Undo ends at the start of this conversation's draft, never at the other one's text.
    await until(async () => (await lines(page))[0], '1. ');

    await page.locator('.conversation-item').filter({ hasNot: page.locator('[aria-current="true"]') }).click();
    await until(async () => (await lines(page))[0], '1. alpha beta');
    await until(() => editor(page).evaluate((el) => el.contains(document.activeElement)), true);
    await page.keyboard.type('X');
    await until(async () => (await lines(page))[0], '1. alpha beXta');
  });

  it('Ctrl + wheel zooms the font within 12 to 64 and keeps the size', async () => {
    const page = await openWorkbench(browser);
    expect(await fontSize(page)).toBe('25px');
    const box = (await editor(page).boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + 20);
    await page.keyboard.down('Control');
    const wheel = async (steps: number, deltaY: number) => {
      for (let i = 0; i < steps; i++) await page.mouse.wheel(0, deltaY);
    };
    await wheel(1, -100);
    await until(() => fontSize(page), '26px');
    await wheel(45, -100);
    await until(() => fontSize(page), '64px');
    await wheel(60, 100);
    await until(() => fontSize(page), '12px');
    await wheel(3, -100);
    await page.keyboard.up('Control');
    await until(() => fontSize(page), '15px');

    // Saved 300 ms after the last step: a reload shows the same size.
    await until(async () => (await storedSettings(page)).editorFontSize, 15, 15_000);
    await page.reload();
    await editor(page).waitFor();
    expect(await fontSize(page)).toBe('15px');
  });
});
