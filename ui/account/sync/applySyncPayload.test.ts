import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BRIDGE_GLOBAL } from '../../platform';
import { CorpusDatabase, defaultSettings, readCorpus } from '../../store';
import { freshCurrentDatabase } from '../../store/testDatabase';
import { conversationRecord, favoriteRecord } from '../../store/testRecords';
import { applySyncPayload } from './applySyncPayload';
import { runSyncMergeCase, SYNC_MERGE_CASES } from './syncMergeCases';

const scope = globalThis as Record<string, unknown>;
let db: CorpusDatabase;

beforeEach(async () => {
  db = await freshCurrentDatabase();
});
afterEach(() => {
  delete scope[BRIDGE_GLOBAL];
});

describe('applySyncPayload', () => {
  it.each(SYNC_MERGE_CASES.map((c) => [c.name, c] as const))('%s', async (_name, testCase) => {
    const result = await runSyncMergeCase(db, testCase);
    expect(result.actual).toEqual(testCase.expected);
    expect(result.failure !== undefined).toBe(testCase.fails === true);
  });

  it('stores a newer record whole, without its deletion flag, and keeps fields this version does not know', async () => {
    await db.favorites.put({ ...favoriteRecord('f', { updatedAt: 1 }), localOnly: 'gone' } as never);
    await applySyncPayload({ favorites: [{ ...favoriteRecord('f', { title: 'new', updatedAt: 2 }), deleted: false, mood: 'calm' }] }, db);
    expect(await db.favorites.get('f')).toEqual({ ...favoriteRecord('f', { title: 'new', updatedAt: 2 }), mood: 'calm' });
  });

  it('reports its writes as they go, ending with all of them', async () => {
    const conversations = Array.from({ length: 2500 }, (_, i) => conversationRecord(`c${i}`, { updatedAt: 2 }));
    const seen: [number, number][] = [];
    await applySyncPayload({ conversations }, db, (done, total) => seen.push([done, total]));
    expect(seen.at(-1)).toEqual([2500, 2500]);
    expect(seen.length).toBeGreaterThan(2);
    expect(await db.conversations.count()).toBe(2500);
  });
});

describe('applySyncPayload on the desktop', () => {
  let calls: [string, Record<string, unknown>][];
  let failVault: boolean;

  beforeEach(() => {
    calls = [];
    failVault = false;
    scope[BRIDGE_GLOBAL] = {
      invoke: async (name: string, args: Record<string, unknown>) => {
        calls.push([name, args]);
        if (name === 'ai_api_key_write' && failVault) throw new Error('vault locked');
        return null;
      },
    };
  });

  const commands = (name: string) => calls.filter(([command]) => command === name).map(([, args]) => args);

  it('removes the mirror of every deleted conversation, only for the current database', async () => {
    await db.conversations.bulkPut([conversationRecord('pulled'), conversationRecord('kept')]);
    await db.tombstones.put({ key: 'conversations:earlier', collection: 'conversations', id: 'earlier', updatedAt: 1 });
    await applySyncPayload({ conversations: [{ id: 'pulled', updatedAt: 3, deleted: true }] }, db);
    await expect.poll(() => commands('delete_conversation_md').map((a) => a.id).sort()).toEqual(['earlier', 'pulled']);

    const other = new CorpusDatabase(`other-${Date.now()}`);
    calls = [];
    await other.conversations.put(conversationRecord('elsewhere'));
    await applySyncPayload({ conversations: [{ id: 'elsewhere', updatedAt: 3, deleted: true }] }, other);
    expect(await other.conversations.count()).toBe(0);
    expect(commands('delete_conversation_md')).toEqual([]);
    other.close();
  });

  const address = 'https://api.example.com/v1';
  const keyedSettings = { ...defaultSettings(), aiBaseUrl: address, aiKeyBaseUrl: address, aiKeyVerified: true, updatedAt: 1 };
  const movedAddress = { settings: [{ id: 'settings', aiBaseUrl: 'https://other.example.com/v1', updatedAt: 3 }] };

  it('empties the vault key of this database when the merged address no longer fits it', async () => {
    await db.settings.put(keyedSettings);
    await applySyncPayload({ settings: [{ id: 'settings', aiBaseUrl: address, updatedAt: 2 }] }, db);
    expect(commands('ai_api_key_write')).toEqual([]);

    await applySyncPayload(movedAddress, db);
    expect(commands('ai_api_key_write')).toEqual([{ database: db.name, apiKey: '' }]);
    expect((await db.settings.get('app'))!.aiKeyBaseUrl).toBe('https://other.example.com/v1');
  });

  it('keeps the key tied to its old address when the vault cannot be emptied', async () => {
    failVault = true;
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    await db.settings.put(keyedSettings);
    await applySyncPayload(movedAddress, db);
    const stored = await readCorpus(db);
    expect(stored.settings).toMatchObject({ aiBaseUrl: 'https://other.example.com/v1', aiKeyBaseUrl: address, aiKeyVerified: false });
    expect(logged).toHaveBeenCalled();
    logged.mockRestore();
  });
});
