import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useBrowser } from './support/browser';
import {
  editor,
  inputHandled,
  isFullscreen,
  messageCards,
  pressWithControl,
  startWorkbench,
  storedRecords,
  until,
} from './support/workbench';

const searchField = (page: Page) => page.getByRole('textbox', { name: '搜索全部对话' });
const toastTexts = (page: Page) => page.locator('.toast').allTextContents();

async function openSettings(page: Page) {
  await page.getByRole('button', { name: '设置', exact: true }).click();
  await page.getByRole('dialog').waitFor();
}

// Counted in the database: the list mounts only the cards near the view.
const storedMessageCount = (page: Page) => storedRecords(page, 'messages').then((records) => records.length);

async function typeAndSend(page: Page, text: string) {
  const before = await storedMessageCount(page);
  await editor(page).click();
  await page.keyboard.press('ControlOrMeta+a');
  await page.keyboard.type(text);
  await pressWithControl(page, 'ControlRight', 'Enter');
  await until(() => storedMessageCount(page), before + 1);
}

describe('window shortcuts', () => {
  const browser = useBrowser();

  it('right Control+Enter sends; left Control+Enter does not send but asks for a verified key', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    await page.keyboard.type('右键发送');
    await pressWithControl(page, 'ControlLeft', 'Enter');
    await page.getByText('请先在设置中配置并测试 API Key').waitFor();
    expect(await messageCards(page).count()).toBe(0);

    await pressWithControl(page, 'ControlRight', 'Enter');
    await until(() => messageCards(page).count(), 1);
    await page.getByText('已合并复制到剪贴板').waitFor();
  });

  it('neither send nor AI optimise acts while a dialog is open', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    await page.keyboard.type('草稿');
    await openSettings(page);
    const toastsBefore = await toastTexts(page);
    await pressWithControl(page, 'ControlRight', 'Enter');
    await pressWithControl(page, 'ControlLeft', 'Enter');
    await inputHandled(page);
    expect(await messageCards(page).count()).toBe(0);
    expect(await toastTexts(page)).toEqual(toastsBefore);
    await expect(page.getByRole('dialog').isVisible()).resolves.toBe(true);
  });

  it('F3 enters and leaves full screen; Escape leaves it only while no dialog is open', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    await page.keyboard.press('Escape');
    expect(await isFullscreen(page)).toBe(false);

    await page.keyboard.press('F3');
    await until(() => isFullscreen(page), true);
    expect(await page.locator('.layout-messages').count()).toBe(0);
    expect(await page.getByRole('separator').count()).toBe(0);
    await page.keyboard.press('F3');
    await until(() => isFullscreen(page), false);

    await page.keyboard.press('F3');
    await until(() => isFullscreen(page), true);
    // The fixed-content pool is a dialog reachable in full screen.
    await page.locator('.action-row select').selectOption({ label: '✎ 编辑' });
    await page.getByRole('dialog').waitFor();
    await page.keyboard.press('Escape');
    await until(() => page.getByRole('dialog').count(), 0);
    expect(await isFullscreen(page)).toBe(true);
    await page.keyboard.press('Escape');
    await until(() => isFullscreen(page), false);
  });

  it('Control+F opens the search box over a dialog and leaves full screen first', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    await openSettings(page);
    await page.keyboard.press('Control+f');
    await searchField(page).waitFor();
    expect(await page.getByRole('dialog').count()).toBe(1);
    await page.keyboard.press('Escape');
    await until(() => page.getByRole('dialog').count(), 0);

    await searchField(page).fill('旧的搜索');
    await editor(page).click();
    await page.keyboard.press('F3');
    await until(() => isFullscreen(page), true);
    await page.keyboard.press('Control+f');
    await until(() => isFullscreen(page), false);
    // The field takes the focus with its text selected, so typing replaces it.
    await until(() => searchField(page).evaluate((el) => el === document.activeElement), true);
    await page.keyboard.type('新');
    expect(await searchField(page).inputValue()).toBe('新');
  });
});

describe('search', () => {
  const browser = useBrowser();

  it('a message hit in another conversation opens it, centres the card and marks the match', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    await typeAndSend(page, '目标 xABCx 在这里');
    for (let i = 0; i < 12; i += 1) await typeAndSend(page, `填充消息 ${i}\n\n第二行\n\n第三行`);
    await page.getByRole('button', { name: '新建', exact: true }).click();
    await until(() => messageCards(page).count(), 0);

    await page.getByRole('button', { name: '搜索', exact: true }).click();
    await searchField(page).fill('abc');
    const hit = page.locator('.search-hit');
    await until(() => hit.count(), 1);
    expect(await hit.locator('.search-hit-badge').textContent()).toBe('消息');
    expect(await hit.locator('mark').allTextContents()).toEqual(['ABC']);

    await hit.click();
    // Only the cards near the view are mounted: the jump must have mounted the first one.
    const card = page.locator('.message-card', { hasText: '目标' });
    await card.waitFor();
    await until(() => card.locator('mark').allTextContents(), ['ABC']);
    // The first card of a long list is scrolled into the middle of the area, not left at the top.
    await until(
      () =>
        card.evaluate((el) => {
          const area = el.closest('.message-area')!.getBoundingClientRect();
          const box = el.getBoundingClientRect();
          return box.top >= area.top && box.bottom <= area.bottom;
        }),
      true,
    );

    await page.getByRole('button', { name: '关闭搜索' }).click();
    await until(() => card.locator('mark').count(), 0);
  }, 60_000);

  // The target is parked last, below a dozen others, so it starts out of sight.
  async function parkMany(page: Page) {
    for (let i = 0; i < 12; i += 1) {
      await page.keyboard.type(`挂起填充 ${i}\n\n第二行\n\n第三行`);
      await page.keyboard.press('Alt+Enter');
      await until(() => page.locator('.item-card', { hasText: `挂起填充 ${i}` }).count(), 1);
    }
    await page.keyboard.type('挂起的灵感 zeta');
    await page.keyboard.press('Alt+Enter');
    await page.locator('.item-card', { hasText: 'zeta' }).waitFor({ state: 'attached' });
  }

  const fullyInView = (page: Page) =>
    page.locator('.item-card', { hasText: 'zeta' }).evaluate((el) => {
      const box = el.getBoundingClientRect();
      let list = el.parentElement!;
      while (getComputedStyle(list).overflowY !== 'auto') list = list.parentElement!;
      const area = list.getBoundingClientRect();
      const onTop = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      return box.top >= area.top && box.bottom <= area.bottom && box.width > 0 && el.contains(onTop);
    });

  it.each([
    ['under the favourites tab', 'favourites'],
    ['with the right column hidden', 'hidden'],
    ['on a narrow window', 'narrow'],
  ] as const)('a parked hit %s shows the parked card, scrolled into view and highlighted', async (_name, layout) => {
    const narrow = layout === 'narrow';
    const page = await browser.open('/', narrow ? { viewport: { width: 700, height: 700 } } : {});
    await startWorkbench(page);
    await parkMany(page);
    if (layout === 'favourites') await page.getByRole('tab', { name: '收藏' }).click();
    if (layout === 'hidden') await page.getByRole('button', { name: '隐藏右栏' }).click();
    if (narrow) await page.getByRole('button', { name: '对话列表' }).click();
    await page.getByRole('button', { name: '新建', exact: true }).click();
    await until(() => page.locator('.item-card', { hasText: 'zeta' }).count(), 0);
    if (narrow && !(await page.getByRole('button', { name: '搜索', exact: true }).isVisible())) {
      await page.getByRole('button', { name: '对话列表' }).click();
    }

    await page.getByRole('button', { name: '搜索', exact: true }).click();
    await searchField(page).fill('ZETA');
    const hit = page.locator('.search-hit');
    await until(() => hit.locator('.search-hit-badge').allTextContents(), ['挂起']);
    await hit.click();
    await until(() => page.getByRole('tab', { name: '挂起' }).getAttribute('aria-selected'), 'true');
    const parkedCard = page.locator('.item-card', { hasText: 'zeta' });
    await until(() => parkedCard.evaluate((el) => el.classList.contains('highlighted')), true);
    await until(() => fullyInView(page), true);
  });

  it('a hit of a deleted conversation says that it cannot be opened', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    await typeAndSend(page, '孤儿消息 omega');
    // Another tab deletes the conversation record behind this page's back.
    await page.evaluate(
      () =>
        new Promise<void>((resolve, reject) => {
          const open = indexedDB.open('vesko-corpus');
          open.onsuccess = () => {
            const tx = open.result.transaction('conversations', 'readwrite');
            tx.objectStore('conversations').clear();
            tx.oncomplete = () => {
              open.result.close();
              resolve();
            };
            tx.onerror = () => reject(tx.error);
          };
        }),
    );
    await page.reload();
    await page.getByRole('button', { name: '新建对话' }).click();
    await page.getByRole('button', { name: '搜索', exact: true }).click();
    await searchField(page).fill('omega');
    const hit = page.locator('.search-hit');
    await until(() => hit.locator('.search-hit-title').allTextContents(), ['（已删除对话）']);
    await hit.click();
    await page.getByText('该对话已被删除，无法打开').waitFor();
  });

  it('shows 无匹配结果 when nothing matches and the list again for blank text', async () => {
    const page = await browser.open();
    await startWorkbench(page);
    await page.getByRole('button', { name: '搜索', exact: true }).click();
    await until(() => searchField(page).evaluate((el) => el === document.activeElement), true);
    await page.keyboard.type('不存在的内容');
    await page.getByText('无匹配结果').waitFor();
    await searchField(page).fill('   ');
    await page.locator('.conversation-row', { hasText: '新对话' }).waitFor();
  });
});
