import { scheduleMirrorWrite } from './mirror';
import { type ChildKind, removeChild, reorderChildren, updateChild } from './conversationChildren';
import { currentDatabase, newId, type CorpusDatabase } from './database';
import { nextOrder, sortByOrder } from './ordering';
import type { Message } from './types';

const messages: ChildKind<Message> = { table: (db) => db.messages, collection: 'messages' };

export type MessagePatch = Partial<Omit<Message, 'id'>>;

export const messageRepo = {
  async listByConversation(conversationId: string, db: CorpusDatabase = currentDatabase()): Promise<Message[]> {
    return sortByOrder(await db.messages.where('conversationId').equals(conversationId).toArray());
  },

  async create(conversationId: string, content: string, db: CorpusDatabase = currentDatabase()): Promise<Message> {
    const now = Date.now();
    const siblings = await db.messages.where('conversationId').equals(conversationId).toArray();
    const message: Message = {
      id: newId(),
      conversationId,
      content,
      starred: false,
      order: nextOrder(siblings),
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
