import { scheduleMirrorWrite } from './mirror';
import { type ChildKind, removeChild, reorderChildren, updateChild } from './conversationChildren';
import Dexie from 'dexie';
import { currentDatabase, newId, type CorpusDatabase } from './database';
import { nextOrder, sortByOrder } from './ordering';
import type { Message } from './types';

const messages: ChildKind<Message> = { table: (db) => db.messages, collection: 'messages' };

export type MessagePatch = Partial<Omit<Message, 'id'>>;

/**
 * Messages per request when a whole history is read. Asked in one request, a long
 * history comes back as one reply holding every text, and WebKit's network
 * process keeps the memory of its largest reply for the rest of the run (about
 * 3 MB after opening 2 000 messages); pages keep each reply small.
 */
export const HISTORY_PAGE_SIZE = 200;

export const messageRepo = {
  async listByConversation(conversationId: string, db: CorpusDatabase = currentDatabase()): Promise<Message[]> {
    const paged = await readHistoryInPages(conversationId, db);
    return paged ?? sortByOrder(await db.messages.where('conversationId').equals(conversationId).toArray());
  },

  /**
   * The last `count` messages of a conversation in list order, read without the
   * older ones, and whether those are all of them. Equal orders keep the order by
   * id, as in `listByConversation`.
   */
  async listLatest(
    conversationId: string,
    count: number,
    db: CorpusDatabase = currentDatabase(),
  ): Promise<{ messages: Message[]; complete: boolean }> {
    // A record whose order is no valid key (from an older device or a hand-made file)
    // is missing from the index but counted here, so the list is then not complete.
    const [latest, total] = await Promise.all([
      db.messages
        .where('[conversationId+order]')
        .between([conversationId, Dexie.minKey], [conversationId, Dexie.maxKey])
        .reverse()
        .limit(count)
        .toArray(),
      db.messages.where('conversationId').equals(conversationId).count(),
    ]);
    return { messages: latest.reverse(), complete: latest.length === total };
  },

  async create(conversationId: string, content: string, db: CorpusDatabase = currentDatabase()): Promise<Message> {
    const now = Date.now();
    const message: Message = {
      id: newId(),
      conversationId,
      content,
      starred: false,
      order: nextOrder(await siblingOrders(conversationId, db)),
      createdAt: now,
      updatedAt: now,
    };
    await db.messages.add(message);
    scheduleMirrorWrite(conversationId);
    return message;
  },

  update(id: string, patch: MessagePatch, db: CorpusDatabase = currentDatabase()): Promise<void> {
    return updateChild(messages, id, patch, db);
  },

  remove(id: string, db: CorpusDatabase = currentDatabase()): Promise<void> {
    return removeChild(messages, id, db);
  },

  reorder(ids: readonly string[], db: CorpusDatabase = currentDatabase()): Promise<void> {
    return reorderChildren(messages, ids, db);
  },
};

/**
 * A conversation's whole history in list order, read in pages along the order
 * index inside one read-only transaction, so the pages agree with each other.
 * Null when the pages cannot give the whole list: a message whose order is no
 * valid key is missing from that index, and more than a page of messages with
 * one order leaves no key to go on from.
 */
export function readHistoryInPages(conversationId: string, db: CorpusDatabase): Promise<Message[] | null> {
  return db.transaction('r', db.messages, async () => {
    const total = db.messages.where('conversationId').equals(conversationId).count();
    const read: Message[] = [];
    let from: number | typeof Dexie.minKey = Dexie.minKey;
    // The messages of the previous page with the order the next page starts from.
    let seenAtFrom = new Set<string>();
    for (;;) {
      const page = await db.messages
        .where('[conversationId+order]')
        .between([conversationId, from], [conversationId, Dexie.maxKey], true, true)
        .limit(HISTORY_PAGE_SIZE)
        .toArray();
      for (const message of page) if (!seenAtFrom.has(message.id)) read.push(message);
      if (page.length < HISTORY_PAGE_SIZE) break;
      const last = page[page.length - 1].order;
      if (page[0].order === last) return null;
      from = last;
      seenAtFrom = new Set(page.filter((m) => m.order === last).map((m) => m.id));
    }
    // The index already gives the list order: by order, equal orders by id.
    return read.length === (await total) ? read : null;
  });
}

/**
 * The orders of a conversation's messages, read from the order index alone: the
 * texts, which may be very long, are not loaded. A record whose order is no valid
 * key is missing there, as it would count for nothing in `nextOrder` anyway.
 */
async function siblingOrders(conversationId: string, db: CorpusDatabase): Promise<{ order: number }[]> {
  const keys = await db.messages
    .where('[conversationId+order]')
    .between([conversationId, Dexie.minKey], [conversationId, Dexie.maxKey])
    .keys();
  return keys.map((key) => ({ order: (key as unknown as [string, number])[1] }));
}
