// Test support: a small corpus with every kind of record, written straight into a database.
import { defaultSettings, type CorpusDatabase, type Conversation } from '../store';

const conversation = (id: string, title: string, order: number, extra: Partial<Conversation> = {}): Conversation => ({
  id,
  title,
  color: '',
  tags: [],
  pinned: false,
  aboveLine: true,
  draft: '',
  order,
  selectedFixedVersionId: null,
  createdAt: 1,
  updatedAt: 2,
  ...extra,
});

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
    { id: 'm2', conversationId: 'c-main', content: '第二条', starred: false, order: 2000, createdAt: 1, updatedAt: 1 },
    { id: 'm1', conversationId: 'c-main', content: '第一条', starred: true, order: 1000, createdAt: 1, updatedAt: 1 },
    { id: 'm3', conversationId: 'c-old', content: '旧消息', starred: false, order: 1000, createdAt: 1, updatedAt: 1 },
  ]);
  await db.parkedItems.bulkPut([
    { id: 'p1', conversationId: 'c-main', content: '挂起一', title: '', pinned: false, order: 1000, createdAt: 1, updatedAt: 1 },
    { id: 'p2', conversationId: 'c-main', content: '挂起二', title: 't', pinned: true, order: 2000, createdAt: 1, updatedAt: 1 },
  ]);
  await db.fixedVersions.put({ id: 'f1', name: '常规', content: '规则', order: 1000, updatedAt: 1 });
  await db.favorites.put({ id: 'fav1', title: '收藏', content: '片段', order: 1000, updatedAt: 1 });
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

export const FIXTURE_MARKDOWN = [
  '## 旧项目',
  '',
  '旧消息',
  '',
  '## 主线',
  '',
  '第一条',
  '',
  '---',
  '',
  '第二条',
  '',
  '### 挂起',
  '',
  '挂起一',
  '',
  '---',
  '',
  '挂起二',
  '',
  '## ',
  '',
  '## 未来',
].join('\n');
