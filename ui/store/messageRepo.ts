import { scheduleMirrorWrite } from './mirror';
import { type ChildKind, removeChild, reorderChildren, updateChild } from './conversationChildren';
import Dexie from 'dexie';
import { currentDatabase, newId, type CorpusDatabase } from './database';
import { nextOrder, sortByOrder } from './ordering';
import type { Message } from './types';

const messages: ChildKind<Message> = { table: (db) => db.messages, collection: 'messages' };

export type MessagePatch = Partial<Omit<Message, 'id'>>;

export const messageRepo = {
  async listByConversation(conversationId: string, db: CorpusDatabase = currentDatabase()): Promise<Message[]> {
    return sortByOrder(await db.messages.where('conversationId').equals(conversationId).toArray());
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
