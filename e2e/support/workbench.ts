// Helpers for browser tests that drive the main window.
import type { Locator, Page } from 'playwright-core';
import { expect } from 'vitest';

/** Polls `read` until it gives `expected` (compared as JSON) or the time is up. */
export async function until<T>(read: () => Promise<T>, expected: T, timeout = 5000): Promise<void> {
  const deadline = Date.now() + timeout;
  let last = await read();
  while (JSON.stringify(last) !== JSON.stringify(expected) && Date.now() < deadline) {
    await new Promise((r) => setTimeout(r, 50));
    last = await read();
  }
  expect(last).toEqual(expected);
}

export const editor = (page: Page) => page.locator('.cm-content');

/**
 * An editor's text without emphasis marks. The live preview hides marks off the
 * caret line, so whether innerText shows them depends on where the caret is.
 */
export const editorTextWithoutMarks = (content: Locator): Promise<string> =>
  content.innerText().then(withoutMarks);
export const withoutMarks = (text: string) => text.replaceAll('**', '');
export const messageCards = (page: Page) => page.locator('.message-card');

/** Creates the first conversation from the welcome screen and puts the caret after "1. ". */
export async function startWorkbench(page: Page): Promise<void> {
  await page.getByRole('button', { name: '新建对话' }).click();
  await editor(page).click();
  await page.keyboard.press('Control+Home');
  await page.keyboard.press('End');
}

/** Presses `key` with one physical Control key held, so the side is known. */
export async function pressWithControl(page: Page, side: 'ControlLeft' | 'ControlRight', key: string): Promise<void> {
  await page.keyboard.down(side);
  await page.keyboard.press(key);
  await page.keyboard.up(side);
}

/** The settings record as stored in the signed-out corpus database. */
export function storedSettings(page: Page): Promise<Record<string, unknown>> {
  return page.evaluate(
    () =>
      new Promise<Record<string, unknown>>((resolve, reject) => {
        const open = indexedDB.open('vesko-corpus');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const read = db.transaction('settings').objectStore('settings').get('app');
          read.onsuccess = () => {
            db.close();
            resolve(read.result as Record<string, unknown>);
          };
          read.onerror = () => reject(read.error);
        };
      }),
  );
}

/** Every record of one table of the signed-out corpus database. */
export function storedRecords<T = Record<string, unknown>>(page: Page, table: string): Promise<T[]> {
  return page.evaluate(
    (name) =>
      new Promise<T[]>((resolve, reject) => {
        const open = indexedDB.open('vesko-corpus');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const read = db.transaction(name).objectStore(name).getAll();
          read.onsuccess = () => {
            db.close();
            resolve(read.result as T[]);
          };
          read.onerror = () => reject(read.error);
        };
      }),
    table,
  );
}

/**
 * Waits until the page has handled the input so far and drawn the result (two
 * animation frames): a check that something did not happen follows this, not a sleep.
 */
export async function inputHandled(page: Page): Promise<void> {
  await page.evaluate(
    () => new Promise<void>((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve()))),
  );
}

export const isFullscreen = (page: Page) =>
  page.locator('.action-row').getByRole('button', { name: '退出全屏', exact: true }).count().then((n) => n > 0);

/** Changes fields of the stored settings record; the page reads them at its next load. */
export function patchStoredSettings(page: Page, patch: Record<string, unknown>): Promise<void> {
  return page.evaluate(
    (changes) =>
      new Promise<void>((resolve, reject) => {
        const open = indexedDB.open('vesko-corpus');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const tx = db.transaction('settings', 'readwrite');
          const store = tx.objectStore('settings');
          const read = store.get('app');
          read.onsuccess = () => store.put({ ...read.result, ...changes });
          tx.oncomplete = () => {
            db.close();
            resolve();
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
    patch,
  );
}

/** Drags `from` onto `to` with the mouse, in small steps so the drag starts and follows. */
export async function drag(page: Page, from: Locator, to: Locator) {
  const a = (await from.boundingBox())!;
  const b = (await to.boundingBox())!;
  await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
  await page.mouse.down();
  const steps = 12;
  for (let i = 1; i <= steps; i += 1) {
    const t = i / steps;
    await page.mouse.move(
      a.x + a.width / 2 + (b.x + b.width / 2 - a.x - a.width / 2) * t,
      a.y + a.height / 2 + (b.y + b.height / 2 - a.y - a.height / 2) * t,
    );
  }
  await page.mouse.up();
}
