// Search over a corpus large enough that reading its texts takes a while.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useBrowser, type BrowserHarness } from './support/browser';
import { startWorkbench, until } from './support/workbench';

const CONVERSATIONS = 40;
const MESSAGES_EACH = 100;
const TOTAL = CONVERSATIONS * MESSAGES_EACH;

/** Writes the corpus straight into the signed-out database, behind the page's back. */
function seedCorpus(page: Page) {
  return page.evaluate(
    ({ conversations, messagesEach }) =>
      new Promise<void>((resolve, reject) => {
        const open = indexedDB.open('vesko-corpus');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const tx = db.transaction(['conversations', 'messages'], 'readwrite');
          const filler = 'Lorem ipsum 提示词 dolor sit amet, consectetur adipiscing. '.repeat(25);
          for (let c = 0; c < conversations; c += 1) {
            const id = `conv-${String(c).padStart(3, '0')}`;
            tx.objectStore('conversations').put({
              id,
              title: `语料对话 ${c}`,
              color: '',
              tags: [],
              pinned: false,
              aboveLine: true,
              draft: '',
              order: (c + 10) * 1000,
              selectedFixedVersionId: null,
              createdAt: 1,
              updatedAt: 1,
            });
            for (let m = 0; m < messagesEach; m += 1) {
              const n = c * messagesEach + m;
              const last = n === conversations * messagesEach - 1;
              tx.objectStore('messages').put({
                id: `msg-${String(n).padStart(6, '0')}`,
                conversationId: id,
                content: `${last ? '终点 ' : ''}第 ${n} 条 Common 消息 ${filler}`,
                starred: false,
                order: (m + 1) * 1000,
                createdAt: n,
                updatedAt: n,
              });
            }
          }
          tx.oncomplete = () => {
            db.close();
            resolve();
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
    { conversations: CONVERSATIONS, messagesEach: MESSAGES_EACH },
  );
}

/** Notes, in the page, each state the hit list shows: searching, no hits, hits. */
function recordHitListStates(page: Page) {
  return page.evaluate(() => {
    const seen: string[] = [];
    (window as unknown as { hitListStates: string[] }).hitListStates = seen;
    const note = () => {
      const state = document.querySelector('.search-hit')
        ? 'hits'
        : document.body.textContent?.includes('无匹配结果')
          ? 'none'
          : document.body.textContent?.includes('搜索中…')
            ? 'searching'
            : null;
      if (state && seen[seen.length - 1] !== state) seen.push(state);
    };
    new MutationObserver(note).observe(document.body, { childList: true, subtree: true, characterData: true });
  });
}

const hitListStates = (page: Page) =>
  page.evaluate(() => (window as unknown as { hitListStates: string[] }).hitListStates);
const searchField = (page: Page) => page.getByRole('textbox', { name: '搜索全部对话' });
const setSize = (page: Page) => page.locator('.search-hit-row').first().getAttribute('aria-setsize');

/** The workbench, loaded anew over the seeded corpus. */
async function openSeededWorkbench(browser: BrowserHarness): Promise<Page> {
  const page = await browser.open();
  await startWorkbench(page);
  await seedCorpus(page);
  await page.reload();
  await page.locator('.conversation-row', { hasText: '语料对话 0' }).waitFor({ timeout: 30_000 });
  return page;
}

describe('search over a large corpus', () => {
  const browser = useBrowser();

  it('says 搜索中… while the texts load, then lists every hit with only the rows in sight mounted; clearing shows the list where it was', async () => {
    const page = await openSeededWorkbench(browser);
    const list = page.locator('.conversation-list-scroll');
    const scrolled = await list.evaluate((el) => (el.scrollTop = el.scrollHeight - el.clientHeight));
    expect(scrolled).toBeGreaterThan(0);

    await recordHitListStates(page);
    await page.getByRole('button', { name: '搜索', exact: true }).click();
    await searchField(page).fill('common');
    await until(() => setSize(page), String(TOTAL), 60_000);
    expect(await hitListStates(page)).toEqual(['searching', 'hits']);
    expect(await page.locator('.search-hit').count()).toBeLessThan(100);

    // A text found nowhere says so once its search has run, and never before.
    await searchField(page).fill('common 不存在');
    await page.getByText('无匹配结果').waitFor({ timeout: 30_000 });
    const states = await hitListStates(page);
    expect(states.indexOf('none')).toBe(states.length - 1);

    await searchField(page).fill('');
    const listShown = () =>
      list.evaluate((el) => [el.scrollTop, el.querySelector('.conversation-row')?.checkVisibility() ?? false]);
    await until(listShown, [scrolled, true], 30_000);
  }, 240_000);

  it('jumps to a hit at the far end of the list', async () => {
    const page = await openSeededWorkbench(browser);

    await page.getByRole('button', { name: '搜索', exact: true }).click();
    await searchField(page).fill('COMMON');
    await until(() => setSize(page), String(TOTAL), 60_000);
    const lastRow = page.locator(`.search-hit-row[aria-posinset="${TOTAL}"]`);
    expect(await lastRow.count()).toBe(0);
    // Scroll the list to its end until the last row is mounted.
    await until(
      async () => {
        await page.locator('.search-hits').evaluate((list) => {
          const scroller = list.parentElement!;
          scroller.scrollTop = scroller.scrollHeight;
        });
        return lastRow.count();
      },
      1,
      30_000,
    );
    expect(await lastRow.locator('mark').first().textContent()).toBe('Common');
    await lastRow.locator('.search-hit').click();

    const card = page.locator('.message-card', { hasText: '终点' });
    await until(() => card.locator('mark').first().textContent(), 'Common', 30_000);
    await until(
      () =>
        card.evaluate((el) => {
          const area = el.closest('.message-area')!.getBoundingClientRect();
          const box = el.getBoundingClientRect();
          return box.top < area.bottom && box.bottom > area.top;
        }),
      true,
      30_000,
    );
  }, 240_000);
});
