import { beforeEach, describe, expect, it } from 'vitest';
import { currentDatabase, messageRepo, type Message } from '../store';
import { conversationRecord, messageRecord } from '../store/testRecords';
import { freshWorkbenchStore } from './testStore';
import { LATEST_MESSAGES, withOlderMessages } from './messageHistory';
import type { WorkbenchStore } from './workbenchStore';

const ids = (list: readonly { id: string }[]) => list.map((m) => m.id);

/** `count` messages of conversation `c`, ordered m000, m001, … (ids padded so id order is list order). */
function history(c: string, count: number, extra: (i: number) => Partial<Message> = () => ({})): Message[] {
  return Array.from({ length: count }, (_, i) =>
    messageRecord(`${c}-m${String(i).padStart(3, '0')}`, c, { order: (i + 1) * 1000, ...extra(i) }),
  );
}

async function until(condition: () => boolean): Promise<void> {
  await expect.poll(condition, { timeout: 10_000 }).toBe(true);
}

describe('the latest messages of a conversation', () => {
  beforeEach(async () => {
    await freshWorkbenchStore();
  });

  it.each([
    { name: 'fewer than asked: all of them, complete', messages: history('c', 3), count: 5, complete: true },
    { name: 'exactly as many as asked: complete', messages: history('c', 5), count: 5, complete: true },
    { name: 'more than asked: the last ones, not complete', messages: history('c', 8), count: 5, complete: false },
    {
      name: 'equal orders keep the order by id, as the whole list does',
      messages: history('c', 8, () => ({ order: 1000 })),
      count: 3,
      complete: false,
    },
    {
      // A record without a usable order is not in the index; the whole list still shows it.
      name: 'a message without an order makes the list incomplete',
      messages: history('c', 3, (i) => (i === 0 ? { order: undefined as unknown as number } : {})),
      count: 5,
      complete: false,
    },
  ])('$name', async ({ messages, count, complete }) => {
    const db = currentDatabase();
    await db.messages.bulkAdd([...messages, ...history('other', 4)]);
    const whole = await messageRepo.listByConversation('c', db);
    const latest = await messageRepo.listLatest('c', count, db);
    expect(latest.complete).toBe(complete);
    const shown = ids(latest.messages);
    if (complete) expect(shown).toEqual(ids(whole));
    else expect(shown).toEqual(ids(whole.filter((m) => Number.isFinite(m.order))).slice(-Math.min(count, shown.length)));
  });
});

describe('opening a long conversation', () => {
  let store: WorkbenchStore;
  const total = LATEST_MESSAGES + 40;

  beforeEach(async () => {
    store = await freshWorkbenchStore();
    const db = currentDatabase();
    await db.conversations.bulkAdd([conversationRecord('long', { order: 1000 }), conversationRecord('short', { order: 2000 })]);
    await db.messages.bulkAdd([...history('long', total), ...history('short', 2)]);
    store.kernel.lastInitialisedDb = null;
    await store.getState().init();
    await until(() => store.getState().messagesComplete);
  });

  it('shows the latest messages first, then the whole history in order', async () => {
    await store.getState().selectConversation('short');
    await store.getState().selectConversation('long');
    const first = store.getState();
    expect(first.messagesComplete).toBe(false);
    expect(ids(first.messages)).toEqual(ids(history('long', total)).slice(-LATEST_MESSAGES));
    await until(() => store.getState().messagesComplete);
    expect(ids(store.getState().messages)).toEqual(ids(history('long', total)));
  });

  it('a start-up on it shows the whole history once read', () => {
    expect(store.getState().activeId).toBe('long');
    expect(store.getState().messages).toHaveLength(total);
  });

  it('a star given while the history is read stays shown', async () => {
    await store.getState().selectConversation('short');
    await store.getState().selectConversation('long');
    const last = store.getState().messages.at(-1)!.id;
    await store.getState().toggleStarMessage(last);
    await until(() => store.getState().messagesComplete);
    expect(store.getState().messages.find((m) => m.id === last)?.starred).toBe(true);
    expect(store.getState().messages).toHaveLength(total);
  });

  it('a reorder of the latest messages keeps the older ones before them', async () => {
    await store.getState().selectConversation('short');
    await store.getState().selectConversation('long');
    const latest = ids(store.getState().messages);
    const reordered = [latest.at(-1)!, ...latest.slice(0, -1)];
    await store.getState().reorderMessages(reordered);
    await until(() => store.getState().messagesComplete);
    const expected = [...ids(history('long', total)).slice(0, total - LATEST_MESSAGES), ...reordered];
    expect(ids(store.getState().messages)).toEqual(expected);
    expect(ids(await messageRepo.listByConversation('long', currentDatabase()))).toEqual(expected);
  });

  it('switching away before the history arrives keeps the newly chosen list', async () => {
    await store.getState().selectConversation('short');
    await store.getState().selectConversation('long');
    await store.getState().selectConversation('short');
    // Give a stray read of the long history time to land, then check nothing replaced the short list.
    await messageRepo.listByConversation('long', currentDatabase());
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(ids(store.getState().messages)).toEqual(ids(history('short', 2)));
  });
});

describe('withOlderMessages', () => {
  it.each([
    { name: 'whole list reordered', stored: ['a', 'b', 'c'], reordered: ['c', 'a', 'b'], expected: ['c', 'a', 'b'] },
    { name: 'latest reordered', stored: ['a', 'b', 'c', 'd'], reordered: ['d', 'c'], expected: ['a', 'b', 'd', 'c'] },
  ])('$name', ({ stored, reordered, expected }) => {
    expect(withOlderMessages(stored.map((id) => ({ id })), reordered)).toEqual(expected);
  });
});
