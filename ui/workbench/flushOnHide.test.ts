import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { conversationRepo, currentDatabase } from '../store';
import { flushWhenPageHides, WINDOW_CLOSING_EVENT } from './flushOnHide';
import { freshWorkbenchStore } from './testStore';
import type { WorkbenchStore } from './workbenchStore';

let store: WorkbenchStore;
let uninstall: () => void;

beforeEach(async () => {
  store = await freshWorkbenchStore();
  await store.getState().createConversation('草稿');
  uninstall = flushWhenPageHides(() => store.getState().flushDrafts());
});
afterEach(() => {
  uninstall();
  Reflect.deleteProperty(document, 'visibilityState');
  vi.useRealTimers();
});

const storedDraft = async () => (await conversationRepo.get(store.getState().activeId!, currentDatabase()))?.draft;

// Only the draft timer is faked (never advanced), so the database keeps working.
const stopDraftTimer = () => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });

/** Polls the stored draft until it is `text`, without letting any timer run. */
async function waitForStoredDraft(text: string) {
  for (let i = 0; i < 500 && (await storedDraft()) !== text; i += 1) {
    await new Promise((resolve) => setImmediate(resolve));
  }
  expect(await storedDraft()).toBe(text);
}

describe('draft typed just before the page goes away', () => {
  it.each([
    ['the page is closed or reloaded', () => window.dispatchEvent(new Event('pagehide'))],
    [
      'the page is hidden',
      () => {
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      },
    ],
    [
      'the desktop window is closing',
      () => {
        const writes: Promise<unknown>[] = [];
        const waitFor = (work: Promise<unknown>) => writes.push(work);
        window.dispatchEvent(new CustomEvent(WINDOW_CLOSING_EVENT, { detail: { waitFor } }));
        expect(writes).toHaveLength(1); // the shell waits for it before the window goes
      },
    ],
  ])('is written at once when %s', async (_name, hide) => {
    stopDraftTimer();
    store.getState().setDraft('最后一句');
    hide();
    await waitForStoredDraft('最后一句');
  });
});
