import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useBrowser } from './support/browser';
import { isFullscreen, patchStoredSettings, startWorkbench, storedSettings, until } from './support/workbench';

const WIDTH = 1280;
const HEIGHT = 800;

const widthOf = (page: Page, selector: string) =>
  page.locator(selector).evaluate((el) => Math.round(el.getBoundingClientRect().width));
const columnResizers = (page: Page) => page.getByRole('separator', { name: /^调整.栏宽度$/ });
const storedField = (page: Page, key: string) => () => storedSettings(page).then((s) => s[key]);

async function dragBy(page: Page, selector: string, to: { x?: number; y?: number }) {
  const box = (await page.locator(selector).boundingBox())!;
  const start = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move(to.x ?? start.x, to.y ?? start.y, { steps: 5 });
  await page.mouse.up();
}

describe('wide layout', () => {
  const browser = useBrowser();

  it('a resizer drag stores whole percents; the right one stops at 38 percent', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    await dragBy(page, '[aria-label="调整左栏宽度"]', { x: WIDTH * 0.226 });
    await until(storedField(page, 'panelWidths'), { left: 23, right: 24 });
    await until(() => widthOf(page, '.layout-left'), Math.round(WIDTH * 0.23));

    await dragBy(page, '[aria-label="调整右栏宽度"]', { x: WIDTH / 2 });
    await until(storedField(page, 'panelWidths'), { left: 23, right: 38 });
  });

  it('hides and shows the side columns; full screen keeps them hidden and shows no tabs or resizers', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    await page.getByRole('button', { name: '隐藏左栏' }).click();
    await until(() => widthOf(page, '.layout-left'), 0);
    await until(storedField(page, 'leftHidden'), true);
    expect(await columnResizers(page).count()).toBe(1);
    await page.getByRole('button', { name: '展开左栏' }).waitFor();

    await page.keyboard.press('F3');
    await until(() => isFullscreen(page), true);
    expect(await page.getByRole('button', { name: '展开左栏' }).count()).toBe(0);
    expect(await columnResizers(page).count()).toBe(0);
    await until(() => widthOf(page, '.layout-right'), 0);
    await page.keyboard.press('F3');
    await until(() => widthOf(page, '.layout-right'), Math.round(WIDTH * 0.24));
    expect(await widthOf(page, '.layout-left')).toBe(0);

    await page.getByRole('button', { name: '展开左栏' }).click();
    await until(() => widthOf(page, '.layout-left'), Math.round(WIDTH * 0.2));
    await until(storedField(page, 'leftHidden'), false);

    // The search shortcut shows a hidden left column and focuses the search field.
    await page.getByRole('button', { name: '隐藏左栏' }).click();
    await until(storedField(page, 'leftHidden'), true);
    await page.keyboard.press('Control+f');
    await until(
      () => page.getByRole('textbox', { name: '搜索全部对话' }).evaluate((el) => el === document.activeElement),
      true,
    );
    await until(storedField(page, 'leftHidden'), false);
  });

  it('collapses the message area and resizes the input area within its limits', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    const editorBox = () => page.locator('.input-area').evaluate((el) => el.getBoundingClientRect().height);
    expect(await editorBox()).toBe(200);

    await dragBy(page, '.input-height-handle', { y: 0 });
    const column = await page.locator('.layout-centre').evaluate((el) => el.clientHeight);
    await until(editorBox, column - 96);
    await until(storedField(page, 'inputHeight'), column - 96);
    await dragBy(page, '.input-height-handle', { y: HEIGHT });
    await until(storedField(page, 'inputHeight'), 120);

    await page.getByRole('button', { name: '收起消息区' }).click();
    await until(() => page.locator('.layout-messages').count(), 0);
    expect(await page.locator('.input-height-handle').count()).toBe(0);
    await page.getByRole('button', { name: '展开消息区' }).click();
    await page.locator('.layout-messages').waitFor();
  });

  it('keeps the action row in the window when the window gets shorter than the stored input height', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    await dragBy(page, '.input-height-handle', { y: 0 });
    await until(storedField(page, 'inputHeight'), HEIGHT - 96);
    await page.setViewportSize({ width: WIDTH, height: 450 });
    const send = page.getByRole('button', { name: '发送', exact: true });
    await until(() => send.evaluate((el) => el.getBoundingClientRect().bottom <= window.innerHeight), true);
    // The stored height is kept for a taller window again.
    expect((await storedSettings(page)).inputHeight).toBe(HEIGHT - 96);
  });

  it('shows an out-of-range stored right width within the drag limits', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    await patchStoredSettings(page, { panelWidths: { left: 20, right: 70 } });
    await page.reload();
    await page.locator('.layout-right').waitFor();
    await until(() => widthOf(page, '.layout-right'), Math.round(WIDTH * 0.38));
  });

  it('moves the resizers and the input-height handle with the arrow keys', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    const left = page.getByRole('separator', { name: '调整左栏宽度' });
    await left.focus();
    await page.keyboard.press('ArrowRight');
    await until(storedField(page, 'panelWidths'), { left: 21, right: 24 });
    await until(() => left.getAttribute('aria-valuenow'), '21');
    await page.getByRole('separator', { name: '调整右栏宽度' }).focus();
    await page.keyboard.press('ArrowLeft');
    await until(storedField(page, 'panelWidths'), { left: 21, right: 25 });

    const handle = page.getByRole('separator', { name: '调整输入区高度' });
    await handle.focus();
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    await until(storedField(page, 'inputHeight'), 220);
    expect(await handle.getAttribute('aria-valuemin')).toBe('120');
  });

  it('the layout reset restores widths, heights, font, colours and shortcuts but not the Enter behaviour', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    await patchStoredSettings(page, {
      panelWidths: { left: 30, right: 30 },
      inputHeight: 320,
      leftHidden: true,
      topHidden: true,
      editorFontSize: 31,
      editorTextColor: '#000000',
      markdownAccentColor: '#123456',
      sendShortcut: 'F5',
      enterBehavior: 'space',
    });
    await page.reload();
    await page.getByRole('button', { name: '展开左栏' }).click();
    await page.getByRole('button', { name: '设置', exact: true }).click();
    await page.getByRole('navigation', { name: '设置分区' }).getByRole('button', { name: '布局' }).click();
    await page.getByRole('button', { name: '恢复默认', exact: true }).click();
    await page.getByRole('button', { name: '确定重置' }).click();
    await page.getByText('已恢复默认').waitFor();

    await until(
      () =>
        storedSettings(page).then((s) => ({
          panelWidths: s.panelWidths,
          inputHeight: s.inputHeight,
          leftHidden: s.leftHidden,
          topHidden: s.topHidden,
          editorFontSize: s.editorFontSize,
          editorTextColor: s.editorTextColor,
          markdownAccentColor: s.markdownAccentColor,
          sendShortcut: s.sendShortcut,
          enterBehavior: s.enterBehavior,
        })),
      {
        panelWidths: { left: 20, right: 24 },
        inputHeight: 200,
        leftHidden: false,
        topHidden: false,
        editorFontSize: 25,
        editorTextColor: '#4a5568',
        markdownAccentColor: '#2f6f4f',
        sendShortcut: 'RightCtrl+Enter',
        enterBehavior: 'space',
      },
    );
    await until(() => page.locator('.input-area').evaluate((el) => el.getBoundingClientRect().height), 200);
  });
});

describe('keyboard focus around columns, drawers and dialogs', () => {
  const browser = useBrowser();
  const focusedLabel = (page: Page) =>
    page.evaluate(() => {
      const el = document.activeElement as HTMLElement | null;
      return el && el !== document.body ? (el.getAttribute('aria-label') ?? el.textContent?.trim() ?? el.tagName) : 'body';
    });
  const focusInside = (page: Page, selector: string) =>
    page.evaluate((s) => document.querySelector(s)?.contains(document.activeElement) ?? false, selector);

  it('a drawer takes the focus, keeps Tab inside and gives the focus back on Escape', async () => {
    const page = await browser.open('/', { viewport: { width: 700, height: HEIGHT } });
    await startWorkbench(page);
    await page.getByRole('button', { name: '对话列表' }).focus();
    await page.keyboard.press('Enter');
    await until(() => focusInside(page, '.drawer-left .drawer-panel'), true);
    for (let i = 0; i < 12; i += 1) {
      await page.keyboard.press('Tab');
      expect(await focusInside(page, '.narrow-header, .layout-centre')).toBe(false);
    }
    await page.keyboard.press('Escape');
    await until(() => focusedLabel(page), '对话列表');
  });

  it('settings opened from a drawer give the focus back to the drawer button', async () => {
    const page = await browser.open('/', { viewport: { width: 700, height: HEIGHT } });
    await startWorkbench(page);
    await page.getByRole('button', { name: '对话列表' }).click();
    await page.locator('.drawer-left').getByRole('button', { name: '设置', exact: true }).click();
    await page.getByRole('dialog').waitFor();
    await page.keyboard.press('Escape');
    await until(() => focusedLabel(page), '对话列表');
  });

  it('hiding a column from the keyboard focuses its expand tab, and back', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    await page.getByRole('button', { name: '隐藏左栏' }).focus();
    await page.keyboard.press('Enter');
    await until(() => focusedLabel(page), '展开左栏');
    await page.keyboard.press('Enter');
    await until(() => focusedLabel(page), '隐藏左栏');
  });

  it('restoring an archived conversation keeps the focus in the settings', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    for (let i = 0; i < 2; i += 1) {
      await page.locator('.conversation-title').first().click({ button: 'right' });
      await page.getByRole('menuitem', { name: '归档' }).click();
      await until(() => page.locator('.conversation-item').count(), 0);
      if (i === 0) await page.getByRole('button', { name: '新建', exact: true }).click();
    }
    await page.getByRole('button', { name: '设置', exact: true }).click();
    await page.getByRole('dialog').getByText('已归档对话').first().click();
    const restore = page.getByRole('dialog').getByRole('button', { name: '恢复' });
    await until(() => restore.count(), 2);
    await restore.first().focus();
    await page.keyboard.press('Enter');
    await until(() => restore.count(), 1);
    await until(() => focusedLabel(page), '恢复');
    await page.keyboard.press('Enter');
    await until(() => restore.count(), 0);
    await until(() => focusInside(page, '[role="dialog"]'), true);
  });
});

describe('the narrowest wide layout', () => {
  const browser = useBrowser();

  const boxOf = (page: Page, selector: string) =>
    page.locator(selector).first().evaluate((el) => {
      const r = el.getBoundingClientRect();
      return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, height: r.height };
    });
  const inside = (inner: { left: number; right: number }, outer: { left: number; right: number }) =>
    inner.left >= outer.left - 0.5 && inner.right <= outer.right + 0.5;

  it('at 800 pixels with both columns at their minimum every control stays whole', async () => {
    const page = await browser.open('/', { viewport: { width: 800, height: 700 } });
    await startWorkbench(page);
    for (let i = 0; i < 30; i += 1) {
      await page.keyboard.type(`挂起 ${i}`);
      await page.keyboard.press('Alt+Enter');
      await until(() => page.locator('.item-card').count(), i + 1);
    }
    await patchStoredSettings(page, { panelWidths: { left: 18, right: 16 } });
    await page.reload();
    await page.locator('.item-card').first().waitFor();
    await until(() => widthOf(page, '.layout-right'), 128);

    // The action row's parts sit side by side without overlapping.
    const parts = await page.locator('.action-row-group > *, .action-row > .action-btn').evaluateAll((els) =>
      els.map((el) => {
        const r = el.getBoundingClientRect();
        return { left: r.left, right: r.right };
      }),
    );
    for (let i = 1; i < parts.length; i += 1) expect(parts[i].left).toBeGreaterThanOrEqual(parts[i - 1].right);

    const left = await boxOf(page, '.layout-left');
    const right = await boxOf(page, '.layout-right');
    expect(inside(await boxOf(page, '.conversation-column-hide'), left)).toBe(true);
    for (const tab of ['.right-column-tab:nth-child(1)', '.right-column-tab:nth-child(2)', '.right-column-badge']) {
      expect(inside(await boxOf(page, tab), right)).toBe(true);
    }
    expect((await boxOf(page, '.right-column-new')).height).toBeGreaterThanOrEqual(28);

    await page.getByRole('button', { name: '设置', exact: true }).click();
    const corner = await page.locator('.settings-content').evaluate((el) => getComputedStyle(el).borderBottomRightRadius);
    expect(corner).not.toBe('0px');
  });
});

describe('narrow layout', () => {
  const browser = useBrowser();
  const drawerOpen = (page: Page, side: 'left' | 'right') =>
    page.locator(`.drawer-${side}`).evaluate((el) => el.classList.contains('is-open'));

  it('below 768 pixels the columns become drawers that close with Escape, the backdrop or a choice', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    await page.setViewportSize({ width: 700, height: HEIGHT });
    await page.getByRole('button', { name: '对话列表' }).waitFor();
    expect(await columnResizers(page).count()).toBe(0);
    expect(await page.getByRole('button', { name: '隐藏左栏' }).count()).toBe(0);

    await page.getByRole('button', { name: '对话列表' }).click();
    await until(() => drawerOpen(page, 'left'), true);
    await page.keyboard.press('Escape');
    await until(() => drawerOpen(page, 'left'), false);

    await page.getByRole('button', { name: '挂起草稿' }).click();
    await until(() => drawerOpen(page, 'right'), true);
    expect(await page.getByRole('button', { name: '隐藏右栏' }).count()).toBe(0);
    await page.mouse.click(20, HEIGHT / 2);
    await until(() => drawerOpen(page, 'right'), false);

    await page.getByRole('button', { name: '对话列表' }).click();
    await page.locator('.drawer-left').getByText('新对话').click();
    await until(() => drawerOpen(page, 'left'), false);

    // The search shortcut opens the left drawer with the search field focused.
    await page.keyboard.press('Control+f');
    await until(() => drawerOpen(page, 'left'), true);
    await until(
      () => page.getByRole('textbox', { name: '搜索全部对话' }).evaluate((el) => el === document.activeElement),
      true,
    );

    await page.setViewportSize({ width: WIDTH, height: HEIGHT });
    await page.getByRole('button', { name: '隐藏左栏' }).waitFor();
    expect(await page.getByRole('button', { name: '对话列表' }).count()).toBe(0);
  });
});
