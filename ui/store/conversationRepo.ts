import { deleteMirror, scheduleMirrorWrite } from './mirror';
import { currentDatabase, newId, type CorpusDatabase } from './database';
import { nextOrder, orderAt, sortConversations, writeTombstone } from './ordering';
import type { Conversation } from './types';

export interface NewConversation {
  title: string;
  color?: string;
  tags?: string[];
  selectedFixedVersionId?: string | null;
}

export type ConversationPatch = Partial<Omit<Conversation, 'id'>>;

export const conversationRepo = {
  /** All conversations, archived ones included. */
  async list(db: CorpusDatabase = currentDatabase()): Promise<Conversation[]> {
    return sortConversations(await db.conversations.toArray());
  },

  get(id: string, db: CorpusDatabase = currentDatabase()): Promise<Conversation | undefined> {
    return db.conversations.get(id);
  },

  async create(input: NewConversation, db: CorpusDatabase = currentDatabase()): Promise<Conversation> {
    const now = Date.now();
    const conversation: Conversation = {
      id: newId(),
      title: input.title,
      color: input.color ?? '',
      tags: input.tags ?? [],
      pinned: false,
      aboveLine: true,
      draft: '',
      order: nextOrder(await db.conversations.toArray()),
      selectedFixedVersionId: input.selectedFixedVersionId ?? null,
      createdAt: now,
      updatedAt: now,
    };
    await db.conversations.add(conversation);
    scheduleMirrorWrite(conversation.id);
    return conversation;
  },

  async update(id: string, patch: ConversationPatch, db: CorpusDatabase = currentDatabase()): Promise<void> {
    await db.conversations.update(id, { ...patch, updatedAt: Date.now() });
    scheduleMirrorWrite(id);
  },

  async setAboveLine(id: string, aboveLine: boolean, db: CorpusDatabase = currentDatabase()): Promise<void> {
    await db.conversations.update(id, { aboveLine, updatedAt: Date.now() });
  },

  /** Typing is not a change of the conversation: no timestamp, no mirror refresh. */
  async saveDraft(id: string, draft: string, db: CorpusDatabase = currentDatabase()): Promise<void> {
    await db.conversations.update(id, { draft });
  },

  async remove(id: string, db: CorpusDatabase = currentDatabase()): Promise<void> {
    await db.transaction('rw', [db.conversations, db.messages, db.parkedItems, db.tombstones], async () => {
      const messageIds = (await db.messages.where('conversationId').equals(id).primaryKeys()) as string[];
      const parkedIds = (await db.parkedItems.where('conversationId').equals(id).primaryKeys()) as string[];
      await db.messages.bulkDelete(messageIds);
      await db.parkedItems.bulkDelete(parkedIds);
      await db.conversations.delete(id);
      const now = Date.now();
      await writeTombstone('conversations', id, db, now);
      for (const messageId of messageIds) await writeTombstone('messages', messageId, db, now);
      for (const parkedId of parkedIds) await writeTombstone('parked', parkedId, db, now);
    });
    // The mirror directory belongs to the current database only.
    if (db === currentDatabase()) deleteMirror(id);
  },

  /** Moving conversations around the list is not a change of their content: no timestamp. */
  async reorder(
    aboveIds: readonly string[],
    belowIds: readonly string[],
    db: CorpusDatabase = currentDatabase(),
  ): Promise<void> {
    await db.transaction('rw', db.conversations, async () => {
      for (const [i, id] of aboveIds.entries()) {
        await db.conversations.update(id, { aboveLine: true, order: orderAt(i) });
      }
      for (const [j, id] of belowIds.entries()) {
        await db.conversations.update(id, { aboveLine: false, order: orderAt(aboveIds.length + j) });
      }
    });
  },
};
