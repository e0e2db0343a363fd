// Writes a large corpus straight into the signed-out corpus database, in the
// app's own record shapes, then reloads so the app starts on it.
import type { Page } from 'playwright-core';

export interface CorpusShape {
  /** Titles of the conversations above the focus line, then below it, in list order. */
  above: readonly string[];
  below: readonly string[];
  /** The texts of the first conversation's messages, oldest first (it is the one opened at start). */
  messages: readonly string[];
}

export const conversationId = (index: number) => `c${String(index).padStart(4, '0')}`;
export const messageId = (index: number) => `m${String(index).padStart(5, '0')}`;

export async function seedCorpus(page: Page, corpus: CorpusShape): Promise<void> {
  // The app creates the database (at its current version) on its first start.
  await page.locator('.welcome, .conversation-column').first().waitFor();
  await page.evaluate(
    ({ above, below, messages }) =>
      new Promise<void>((resolve, reject) => {
        const id = (prefix: string, width: number, index: number) => prefix + String(index).padStart(width, '0');
        const open = indexedDB.open('vesko-corpus');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const tx = db.transaction(['conversations', 'messages'], 'readwrite');
          const now = Date.now();
          const conversation = (title: string, index: number, aboveLine: boolean, order: number) => ({
            id: id('c', 4, index),
            title,
            color: '',
            tags: [],
            pinned: false,
            aboveLine,
            draft: '',
            order,
            selectedFixedVersionId: null,
            createdAt: now,
            updatedAt: now,
          });
          above.forEach((title, i) => tx.objectStore('conversations').put(conversation(title, i, true, (i + 1) * 1000)));
          below.forEach((title, i) =>
            tx.objectStore('conversations').put(conversation(title, above.length + i, false, (i + 1) * 1000)),
          );
          messages.forEach((content, i) =>
            tx.objectStore('messages').put({
              id: id('m', 5, i),
              conversationId: id('c', 4, 0),
              content,
              starred: false,
              order: (i + 1) * 1000,
              createdAt: now - (messages.length - i) * 60_000,
              updatedAt: now,
            }),
          );
          tx.oncomplete = () => {
            db.close();
            resolve();
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
    { above: [...corpus.above], below: [...corpus.below], messages: [...corpus.messages] },
  );
  await page.reload();
  await page.locator('.conversation-item').first().waitFor();
}
