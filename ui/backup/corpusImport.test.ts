import { beforeEach, describe, expect, it } from 'vitest';
import { readCorpus, settingsRepo, type CorpusDatabase } from '../store';
import { freshCurrentDatabase } from '../store/testDatabase';
import { buildCorpusExport } from './corpusExport';
import { API_KEY, FIXTURE_RECORD_COUNT, writeFixture } from './corpusFixture';
import { importCorpus, isCorpusExport, NOT_A_CORPUS, NOT_JSON } from './corpusImport';
import { importCorpusFile } from './importInBackground';
import { READ_FAILED } from './readFileText';

let db: CorpusDatabase;
beforeEach(async () => {
  db = await freshCurrentDatabase();
});

async function exportedText(from: CorpusDatabase): Promise<string> {
  return JSON.stringify(await buildCorpusExport(from), null, 2);
}

const withoutSettings = ({ settings: _settings, ...rest }: Awaited<ReturnType<typeof readCorpus>>) => rest;

describe('a round trip through the JSON file', () => {
  it('into the same database replaces every record by its copy and counts them all', async () => {
    await writeFixture(db);
    const before = await readCorpus(db);
    expect(await importCorpus(await exportedText(db), db)).toBe(FIXTURE_RECORD_COUNT);
    expect(await readCorpus(db)).toEqual(before);
  });

  it('into a fresh database gives the same corpus, the settings without the key', async () => {
    await writeFixture(db);
    const source = await readCorpus(db);
    const text = await exportedText(db);

    const target = await freshCurrentDatabase();
    expect(await importCorpus(text, target)).toBe(FIXTURE_RECORD_COUNT);
    const imported = await readCorpus(target);
    expect(withoutSettings(imported)).toEqual({ ...withoutSettings(source), tombstones: [] });
    expect(imported.settings).toMatchObject({ id: 'app', editorFontSize: 31, aiApiKey: '', aiKeyVerified: false });
    expect(imported.settings).not.toHaveProperty('aiKeyBaseUrl');
  });

  it('leaves local settings and their key alone when the database has its record', async () => {
    await writeFixture(db);
    const text = await exportedText(db);
    await db.settings.update('app', { editorFontSize: 14 });
    await importCorpus(text, db);
    expect(await db.settings.get('app')).toMatchObject({ editorFontSize: 14, aiApiKey: API_KEY, aiKeyVerified: true });
  });

  it('brings back a conversation deleted here, keeping its tombstone', async () => {
    await writeFixture(db);
    const text = await exportedText(db);
    await db.conversations.delete('c-main');
    await db.tombstones.put({ key: 'conversations:c-main', collection: 'conversations', id: 'c-main', updatedAt: 7 });
    await importCorpus(text, db);
    expect(await db.conversations.get('c-main')).toBeDefined();
    expect(await db.tombstones.get('conversations:c-main')).toBeDefined();
  });
});

const file = (patch: Record<string, unknown> = {}) =>
  JSON.stringify({
    schema: 'vesko-corpus',
    version: 1,
    exportedAt: 1,
    conversations: [{ id: 'c', title: 'from file', order: 1000 }],
    messages: [],
    parkedItems: [],
    fixedVersions: [],
    favorites: [{ id: 'fav', title: 't', content: 'x', order: 1000 }],
    settings: null,
    ...patch,
  });

describe('accepted files', () => {
  it('replaces a local conversation with the same id and keeps unknown fields', async () => {
    await db.conversations.put({ id: 'c', title: 'local', order: 1 } as never);
    expect(await importCorpus(file({ conversations: [{ id: 'c', title: 'from file', order: 1000, mood: 'calm' }] }), db)).toBe(2);
    expect(await db.conversations.get('c')).toEqual({ id: 'c', title: 'from file', order: 1000, mood: 'calm' });
  });

  it.each([
    ['without favourites', { favorites: undefined }, 1],
    ['of version 2', { version: 2 }, 2],
  ])('takes a file %s', async (_name, patch, count) => {
    await db.favorites.put({ id: 'mine', title: 'mine', content: 'x', order: 1, updatedAt: 1 });
    expect(await importCorpus(file(patch), db)).toBe(count);
    expect(await db.favorites.get('mine')).toBeDefined();
  });
});

describe('refused files', () => {
  const conversation = { id: 'c2', title: 'fine', order: 2000 };
  const message = { id: 'm', conversationId: 'c', content: 'x', order: 1000 };
  it.each([
    ['text that is not JSON', '{"schema": "vesko-corpus",', NOT_JSON],
    ['JSON of another shape', JSON.stringify({ schema: 'other', conversations: [] }), NOT_A_CORPUS],
    ['a list', '[]', NOT_A_CORPUS],
    ['a missing list', file({ parkedItems: undefined }), NOT_A_CORPUS],
    ['favourites that are no list', file({ favorites: {} }), NOT_A_CORPUS],
    ['a conversation without an id', file({ conversations: [conversation, { title: 'x', order: 1 }] }), '第 2 条对话记录格式不正确（字段 id）'],
    ['a conversation with a numeric title', file({ conversations: [{ id: 'c', title: 3, order: 1 }] }), '第 1 条对话记录格式不正确（字段 title）'],
    ['a conversation with a text order', file({ conversations: [{ id: 'c', title: 't', order: '1' }] }), '第 1 条对话记录格式不正确（字段 order）'],
    ['a conversation with a numeric draft', file({ conversations: [{ id: 'c', title: 't', order: 1, draft: 5 }] }), '第 1 条对话记录格式不正确（字段 draft）'],
    ['a record that is null', file({ conversations: [conversation, conversation, null] }), '第 3 条对话记录格式不正确'],
    ['a message without its conversation', file({ messages: [message, { ...message, conversationId: undefined }] }), '第 2 条消息记录格式不正确（字段 conversationId）'],
    ['a message without content', file({ messages: [{ ...message, content: null }] }), '第 1 条消息记录格式不正确（字段 content）'],
    ['a parked draft with a numeric id', file({ parkedItems: [{ ...message, id: 7 }] }), '第 1 条挂起记录格式不正确（字段 id）'],
    ['a fixed version without a name', file({ fixedVersions: [{ id: 'f', content: 'x', order: 1 }] }), '第 1 条固定内容记录格式不正确（字段 name）'],
    ['settings with a text font size', file({ settings: { editorFontSize: '31' } }), '设置记录格式不正确（字段 editorFontSize）'],
    ['settings that are a list', file({ settings: [] }), '设置记录格式不正确'],
  ])('%s, and leaves every table as it was', async (_name, text, message) => {
    await writeFixture(db);
    const before = await readCorpus(db);
    await expect(importCorpus(text, db)).rejects.toThrow(message);
    expect(await readCorpus(db)).toEqual(before);
  });

  it('tells a file that cannot be read', async () => {
    const unreadable = { size: 10, text: () => Promise.reject(new Error('gone')) } as unknown as Blob;
    await expect(importCorpusFile(unreadable, db)).rejects.toThrow(READ_FAILED);
  });
});

describe('isCorpusExport', () => {
  it.each([
    [{ schema: 'vesko-corpus', conversations: [], messages: [], parkedItems: [], fixedVersions: [] }, true],
    [{ schema: 'vesko-corpus', conversations: [], messages: [], parkedItems: [] }, false],
    [{ schema: 'vesko-corpus', conversations: {}, messages: [], parkedItems: [], fixedVersions: [] }, false],
    [null, false],
    ['vesko-corpus', false],
  ])('%j → %s', (value, expected) => {
    expect(isCorpusExport(value)).toBe(expected);
  });
});

describe('importing a file in the page', () => {
  it('reads the file and stores it when no worker can run', async () => {
    await settingsRepo.get(db);
    const count = await importCorpusFile(new Blob([file()], { type: 'application/json' }), db);
    expect(count).toBe(2);
    expect((await db.conversations.get('c'))?.title).toBe('from file');
  });
});
