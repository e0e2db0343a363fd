import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { currentDatabase, messageRepo, type CorpusDatabase } from '../store';
import { freshCurrentDatabase } from '../store/testDatabase';
import { conversationRecord, messageRecord } from '../store/testRecords';
import { LATEST_MESSAGES } from './messageHistory';
import { beginStartupRead, readLoadedView, takeStartupRead } from './startupRead';
import { createWorkbenchStore } from './workbenchStore';

const ids = (list: readonly { id: string }[]) => list.map((m) => m.id);

async function corpus(db: CorpusDatabase, prefix: string): Promise<void> {
  await db.conversations.bulkAdd([
    conversationRecord(`${prefix}-archived`, { order: 500, archived: true }),
    conversationRecord(`${prefix}-top`, { order: 1000, draft: `draft of ${prefix}` }),
    conversationRecord(`${prefix}-next`, { order: 2000 }),
  ]);
  const messages = Array.from({ length: LATEST_MESSAGES + 5 }, (_, i) =>
    messageRecord(`${prefix}-m${String(i).padStart(3, '0')}`, `${prefix}-top`, { order: (i + 1) * 1000 }),
  );
  await db.messages.bulkAdd(messages);
}

describe('the read begun before the app loads', () => {
  beforeEach(async () => {
    takeStartupRead(currentDatabase());
    await corpus(await freshCurrentDatabase(), 'a');
  });

  it('is what the first load shows, once: a reload reads the database again', async () => {
    beginStartupRead();
    const store = createWorkbenchStore();
    await store.getState().init();
    const shown = store.getState();
    expect(shown).toMatchObject({ ready: true, activeId: 'a-top', draft: 'draft of a', messagesComplete: false });
    expect(ids(shown.conversations)).toEqual(['a-archived', 'a-top', 'a-next']);
    expect(shown.messages).toHaveLength(LATEST_MESSAGES);
    expect(shown.settings.seededBuiltins).toBe(true);
    expect(shown.fixedVersions.length).toBeGreaterThan(0);
    expect(takeStartupRead(currentDatabase())).toBeNull();

    await currentDatabase().conversations.add(conversationRecord('a-new', { order: 3000 }));
    await store.getState().reloadAll();
    expect(ids(store.getState().conversations)).toContain('a-new');
  });

  it('is dropped when another database became current before the load', async () => {
    beginStartupRead();
    await corpus(await freshCurrentDatabase(), 'b');
    const store = createWorkbenchStore();
    await store.getState().init();
    expect(store.getState().activeId).toBe('b-top');
    expect(ids(store.getState().conversations)).toEqual(['b-archived', 'b-top', 'b-next']);
  });
});

describe('the conversation a start opened', () => {
  beforeEach(async () => {
    takeStartupRead(currentDatabase());
    globalThis.localStorage.clear();
    await corpus(await freshCurrentDatabase(), 'a');
    // Prepared, as every start but the first after an update finds it.
    await readLoadedView(currentDatabase(), () => false, () => null);
  });
  afterEach(() => vi.restoreAllMocks());

  it('is remembered by the read begun before the app, and read beside the list at the next start', async () => {
    beginStartupRead();
    await takeStartupRead(currentDatabase());
    expect(Object.values({ ...globalThis.localStorage })).toContain('a-top');
    const latest = vi.spyOn(messageRepo, 'listLatest');
    beginStartupRead();
    const view = await takeStartupRead(currentDatabase())!;
    expect(view.target).toBe('a-top');
    expect(view.opened.messages).toHaveLength(LATEST_MESSAGES);
    // One read of the latest messages: the guessed one was taken.
    expect(latest).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['the conversation that opens', 'a-top', 1],
    ['another conversation (the list was reordered)', 'a-next', 2],
    ['a conversation deleted since', 'gone', 2],
    ['nothing', null, 1],
  ])('guessed as %s, opens the top conversation with its own lists', async (_name, guess, reads) => {
    const latest = vi.spyOn(messageRepo, 'listLatest');
    const view = await readLoadedView(currentDatabase(), () => false, () => null, guess);
    expect(view.target).toBe('a-top');
    expect(view.opened.messages.map((m) => m.conversationId)).toEqual(Array(LATEST_MESSAGES).fill('a-top'));
    expect(view.opened.messagesComplete).toBe(false);
    expect(latest).toHaveBeenCalledTimes(reads);
  });
});
