import { beforeAll, describe, expect, it } from 'vitest';
import { useBrowser } from './support/browser';
import { bundleHarness, type HarnessBundle } from './support/harnessBundle';

describe('dialog primitives in Chromium', () => {
  const browser = useBrowser();
  let harness: HarnessBundle;

  beforeAll(async () => {
    harness = await bundleHarness('./primitivesHarness.tsx');
  });

  async function openHarness() {
    const page = await browser.open('about:blank');
    await page.setContent('<!doctype html><html lang="zh-CN"><body><div id="root"></div></body></html>');
    await page.addStyleTag({ content: harness.css });
    await page.addScriptTag({ content: harness.js });
    await page.getByRole('button', { name: '打开设置' }).waitFor();
    return page;
  }

  it('Escape closes only the upper of two modals, and the focus walks back out', async () => {
    const page = await openHarness();
    await page.getByRole('button', { name: '打开设置' }).click();
    await page.getByRole('button', { name: '打开详情' }).click();
    await expect.poll(() => page.getByRole('dialog').count()).toBe(2);

    await page.keyboard.press('Escape');
    await expect.poll(() => page.getByRole('dialog').count()).toBe(1);
    await page.getByRole('dialog', { name: '设置' }).waitFor();
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe('打开详情');

    await page.keyboard.press('Escape');
    await expect.poll(() => page.getByRole('dialog').count()).toBe(0);
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe('打开设置');
  });

  it('Enter in a confirmation confirms once, even with "取消" focused, and leaves the modal open', async () => {
    const page = await openHarness();
    await page.getByRole('button', { name: '打开设置' }).click();
    await page.getByRole('button', { name: '恢复默认' }).click();
    const confirm = page.getByRole('alertdialog', { name: '恢复默认' });
    await confirm.waitFor();
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe('取消');

    await page.keyboard.press('Enter');
    await page.getByText('已确认 1 次').waitFor();
    await expect.poll(() => page.getByRole('alertdialog').count()).toBe(0);
    expect(await page.getByRole('dialog', { name: '设置' }).count()).toBe(1);
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe('恢复默认');
  });

  it('a dragged modal keeps 48 pixels inside the window and returns to its place when reopened', async () => {
    const page = await openHarness();
    await page.getByRole('button', { name: '打开设置' }).click();
    const dialog = page.getByRole('dialog', { name: '设置' });
    const settled = () =>
      page.waitForFunction(() => document.querySelector('[role="dialog"]')?.getAnimations().length === 0);
    await settled();
    const start = (await dialog.boundingBox())!;
    const title = page.locator('.modal-title');
    const grab = (await title.boundingBox())!;

    await page.mouse.move(grab.x + 5, grab.y + 5);
    await page.mouse.down();
    await page.mouse.move(grab.x + 3000, grab.y + 3000, { steps: 4 });
    await page.mouse.up();
    const moved = (await dialog.boundingBox())!;
    expect(Math.round(moved.x)).toBe(1280 - 48);
    expect(Math.round(moved.y)).toBe(800 - 48);

    await page.keyboard.press('Escape');
    await expect.poll(() => page.getByRole('dialog').count()).toBe(0);
    await page.getByRole('button', { name: '打开设置' }).click();
    await settled();
    const reopened = (await page.getByRole('dialog', { name: '设置' }).boundingBox())!;
    expect([Math.round(reopened.x), Math.round(reopened.y)]).toEqual([Math.round(start.x), Math.round(start.y)]);
  });

  it('a dragged modal comes back inside when the window shrinks under it', async () => {
    const page = await openHarness();
    await page.getByRole('button', { name: '打开设置' }).click();
    const dialog = page.getByRole('dialog', { name: '设置' });
    await page.waitForFunction(() => document.querySelector('[role="dialog"]')?.getAnimations().length === 0);
    const grab = (await page.locator('.modal-title').boundingBox())!;
    await page.mouse.move(grab.x + 5, grab.y + 5);
    await page.mouse.down();
    await page.mouse.move(grab.x + 3000, grab.y + 3000, { steps: 4 });
    await page.mouse.up();

    await page.setViewportSize({ width: 900, height: 600 });
    await expect
      .poll(async () => {
        const box = (await dialog.boundingBox())!;
        return [Math.round(box.x), Math.round(box.y)];
      })
      .toEqual([900 - 48, 600 - 48]);
  });

  it('two toasts stack downwards, the older above, and a click dismisses one', async () => {
    const page = await openHarness();
    const raise = page.getByRole('button', { name: '提示', exact: true });
    await raise.click();
    await raise.click();
    const first = (await page.getByText('提示 1').boundingBox())!;
    const second = (await page.getByText('提示 2').boundingBox())!;
    expect(second.y).toBeGreaterThan(first.y + first.height - 1);
    await page.getByText('提示 1').click();
    await expect.poll(() => page.locator('.toast').allTextContents()).toEqual(['提示 2']);
  });
});
