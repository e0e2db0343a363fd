import { beforeEach, describe, expect, it } from 'vitest';
import { currentDatabase, type CorpusDatabase } from '../store';
import { freshCurrentDatabase } from '../store/testDatabase';
import { conversationRecord, messageRecord } from '../store/testRecords';
import { LATEST_MESSAGES } from './messageHistory';
import { beginStartupRead, takeStartupRead } from './startupRead';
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
