import { beforeEach, describe, expect, it, vi } from 'vitest';
import { writeFixture, API_KEY } from '../../store/testCorpus';
import { CorpusDatabase, defaultSettings } from '../../store';
import { freshCurrentDatabase } from '../../store/testDatabase';
import { conversationRecord, favoriteRecord } from '../../store/testRecords';
import { applySyncPayload } from './applySyncPayload';
import { collectSyncPayload } from './collectSyncPayload';
import { LOCAL_ONLY_SETTINGS_FIELDS } from './syncPayload';

let db: CorpusDatabase;
beforeEach(async () => {
  db = await freshCurrentDatabase();
});

describe('collectSyncPayload', () => {
  it('sends every record as stored, the shared settings and a marker per tombstone', async () => {
    await writeFixture(db);
    await db.tombstones.put({ key: 'favorites:old', collection: 'favorites', id: 'old', updatedAt: 6 });
    const payload = await collectSyncPayload(db);

    expect(payload.conversations!.map((c) => c.id)).toEqual(['c-empty', 'c-future', 'c-main', 'c-old', 'gone']);
    expect(payload.conversations!.find((c) => c.id === 'c-future')).toMatchObject({ mood: 'calm', updatedAt: 2 });
    expect(payload.conversations!.at(-1)).toEqual({ id: 'gone', updatedAt: 5, deleted: true });
    expect(payload.favorites).toEqual([expect.objectContaining({ id: 'fav1' }), { id: 'old', updatedAt: 6, deleted: true }]);
    expect(payload.messages).toHaveLength(3);
    expect(payload.parked).toHaveLength(2);
    expect(payload.fixedContents).toHaveLength(1);

    expect(payload.settings).toHaveLength(1);
    const [settings] = payload.settings!;
    expect(settings).toMatchObject({ id: 'settings', updatedAt: 9, editorFontSize: 31 });
    for (const field of LOCAL_ONLY_SETTINGS_FIELDS) expect(settings).not.toHaveProperty(field);
    expect(JSON.stringify(payload)).not.toContain(API_KEY);
  });

  it('stamps records and settings without a time once, and stores the stamp', async () => {
    vi.useFakeTimers({ now: 50_000, toFake: ['Date'] });
    try {
      const unstamped = { ...conversationRecord('old') } as Partial<ReturnType<typeof conversationRecord>>;
      delete unstamped.updatedAt;
      await db.conversations.bulkPut([unstamped as never, conversationRecord('timed', { updatedAt: 7 })]);
      await db.favorites.put({ ...favoriteRecord('f'), updatedAt: 'yesterday' } as never);
      await db.settings.put(defaultSettings());

      const first = await collectSyncPayload(db);
      expect(first.conversations!.map((c) => c.updatedAt)).toEqual([50_000, 7]);
      expect(first.favorites![0].updatedAt).toBe(50_000);
      expect(first.settings![0].updatedAt).toBe(50_000);
      expect((await db.conversations.get('old'))!.updatedAt).toBe(50_000);
      expect((await db.settings.get('app'))!.updatedAt).toBe(50_000);

      vi.setSystemTime(60_000);
      const second = await collectSyncPayload(db);
      expect(second.conversations!.map((c) => c.updatedAt)).toEqual([50_000, 7]);
    } finally {
      vi.useRealTimers();
    }
  });

  it('leaves out settings when there is no record, and counts what it gathers', async () => {
    await db.conversations.bulkPut([conversationRecord('a'), conversationRecord('b')]);
    await db.tombstones.put({ key: 'messages:m', collection: 'messages', id: 'm', updatedAt: 1 });
    const seen: [number, number][] = [];
    const payload = await collectSyncPayload(db, (done, total) => seen.push([done, total]));
    expect(payload).not.toHaveProperty('settings');
    expect(seen.at(-1)).toEqual([3, 3]);
  });

  it('gives a payload that another device applies to the same corpus', async () => {
    await writeFixture(db);
    const payload = JSON.parse(JSON.stringify(await collectSyncPayload(db)));
    const other = new CorpusDatabase(`other-${Date.now()}`);
    await other.settings.put({ ...defaultSettings(), updatedAt: 1 });
    await applySyncPayload(payload, other);
    const ids = async (d: CorpusDatabase) => ({
      conversations: (await d.conversations.toArray()).map((c) => c.id),
      messages: (await d.messages.toArray()).map((m) => m.id),
      tombstones: (await d.tombstones.toArray()).map((t) => t.key),
      fontSize: (await d.settings.get('app'))!.editorFontSize,
    });
    expect(await ids(other)).toEqual(await ids(db));
    expect((await other.settings.get('app'))!.aiApiKey).toBe('');
    other.close();
  });
});
