// Test support: a small corpus with every kind of record, written straight into a database.
import type { CorpusDatabase } from './database';
import { defaultSettings } from './settings';
import { conversationRecord, favoriteRecord, fixedVersionRecord, messageRecord, parkedRecord } from './testRecords';
import type { Conversation } from './types';

const conversation = (id: string, title: string, order: number, extra: Partial<Conversation> = {}): Conversation =>
  conversationRecord(id, { title, order, updatedAt: 2, ...extra });

export const API_KEY = 'sk-never-leaves-this-device';

export async function writeFixture(db: CorpusDatabase): Promise<void> {
  await db.conversations.bulkPut([
    // Below the line and archived, yet first by order: the Markdown export ignores both.
    conversation('c-old', '旧项目', 500, { aboveLine: false, archived: true }),
    conversation('c-main', '主线', 1000, { draft: '草稿', tags: ['a'] }),
    conversation('c-empty', '', 3000),
    // A field this version does not know travels along.
    { ...conversation('c-future', '未来', 4000), mood: 'calm' } as Conversation,
  ]);
  await db.messages.bulkPut([
    messageRecord('m2', 'c-main', { content: '第二条', order: 2000 }),
    messageRecord('m1', 'c-main', { content: '第一条', starred: true }),
    messageRecord('m3', 'c-old', { content: '旧消息' }),
  ]);
  await db.parkedItems.bulkPut([
    parkedRecord('p1', 'c-main', { content: '挂起一' }),
    parkedRecord('p2', 'c-main', { content: '挂起二', title: 't', pinned: true, order: 2000 }),
  ]);
  await db.fixedVersions.put(fixedVersionRecord('f1', { name: '常规', content: '规则' }));
  await db.favorites.put(favoriteRecord('fav1', { title: '收藏', content: '片段' }));
  await db.settings.put({
    ...defaultSettings(),
    editorFontSize: 31,
    aiApiKey: API_KEY,
    aiKeyVerified: true,
    aiKeyBaseUrl: 'https://api.example.com/v1',
    aiModelCatalog: { baseUrl: 'https://api.example.com/v1', credentialHash: 'h', fetchedAt: 1, models: [{ id: 'm' }] },
    updatedAt: 9,
  });
  await db.tombstones.put({ key: 'conversations:gone', collection: 'conversations', id: 'gone', updatedAt: 5 });
}

/** The records of the fixture (tombstones and settings aside). */
export const FIXTURE_RECORD_COUNT = 4 + 3 + 2 + 1 + 1;
