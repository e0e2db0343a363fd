import { scheduleMirrorWrite } from './mirror';
import { type ChildKind, removeChild, reorderChildren, updateChild } from './conversationChildren';
import { currentDatabase, newId, type CorpusDatabase } from './database';
import { nextOrder, sortParkedItems } from './ordering';
import type { ParkedItem } from './types';

const parkedItems: ChildKind<ParkedItem> = { table: (db) => db.parkedItems, collection: 'parked' };

export const MISSING_CONVERSATION_FOR_PARK = '当前对话不存在，无法新增挂起';

export type ParkedPatch = Partial<Omit<ParkedItem, 'id'>>;

export const parkedRepo = {
  /** Pinned items first. */
  async listByConversation(conversationId: string, db: CorpusDatabase = currentDatabase()): Promise<ParkedItem[]> {
    return sortParkedItems(await db.parkedItems.where('conversationId').equals(conversationId).toArray());
  },

  async create(
    conversationId: string,
    content: string,
    title = '',
    db: CorpusDatabase = currentDatabase(),
  ): Promise<ParkedItem> {
    // Checked in the same transaction, so a conversation deleted meanwhile cannot gain an orphan.
    const item = await db.transaction('rw', [db.conversations, db.parkedItems], async () => {
      if (!(await db.conversations.get(conversationId))) throw new Error(MISSING_CONVERSATION_FOR_PARK);
      const now = Date.now();
      const siblings = await db.parkedItems.where('conversationId').equals(conversationId).toArray();
      const created: ParkedItem = {
        id: newId(),
        conversationId,
        content,
        title,
        pinned: false,
        order: nextOrder(siblings),
        createdAt: now,
        updatedAt: now,
      };
      await db.parkedItems.add(created);
      return created;
    });
    scheduleMirrorWrite(conversationId);
    return item;
  },

  update(id: string, patch: ParkedPatch, db: CorpusDatabase = currentDatabase()): Promise<void> {
    return updateChild(parkedItems, id, patch, db);
  },

  remove(id: string, db: CorpusDatabase = currentDatabase()): Promise<void> {
    return removeChild(parkedItems, id, db);
  },

  reorder(ids: readonly string[], db: CorpusDatabase = currentDatabase()): Promise<void> {
    return reorderChildren(parkedItems, ids, db);
  },
};
