import Dexie from 'dexie';
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  ACTIVE_DB_USER_KEY,
  CorpusDatabase,
  corpusDatabaseName,
  currentDatabase,
  currentDatabaseName,
  currentDatabaseUser,
  newId,
  swapCorpusDatabase,
} from './database';

async function databaseExists(name: string): Promise<boolean> {
  return (await indexedDB.databases()).some((info) => info.name === name);
}

describe('corpusDatabaseName', () => {
  it.each([
    [undefined, 'vesko-corpus'],
    [null, 'vesko-corpus'],
    ['', 'vesko-corpus'],
    ['42', 'vesko-corpus-u-42'],
    ['a-b', 'vesko-corpus-u-a-b'],
  ])('%j → %s', (accountId, name) => {
    expect(corpusDatabaseName(accountId)).toBe(name);
  });
});

describe('a version-1 database', () => {
  it('is upgraded on open: conversations gain the line flag and a draft, new tables start empty', async () => {
    const name = 'vesko-corpus-u-legacy-v1';
    const old = new Dexie(name);
    old.version(1).stores({
      conversations: 'id, order, pinned, updatedAt',
      messages: 'id, conversationId, order, createdAt',
      parkedItems: 'id, conversationId, order, updatedAt',
      fixedVersions: 'id, order',
      settings: 'id',
    });
    await old.table('conversations').bulkAdd([
      { id: 'c1', title: '旧对话', order: 1000, pinned: false, updatedAt: 1 },
      { id: 'c2', title: '有草稿', order: 2000, pinned: true, updatedAt: 2, draft: '保留', aboveLine: false },
    ]);
    await old.table('messages').add({ id: 'm1', conversationId: 'c1', content: 'hi', order: 1000, createdAt: 1 });
    old.close();

    const db = new CorpusDatabase(name);
    await db.open();
    expect(db.verno).toBe(5);
    expect(await db.conversations.get('c1')).toEqual({
      id: 'c1',
      title: '旧对话',
      order: 1000,
      pinned: false,
      updatedAt: 1,
      aboveLine: true,
      draft: '',
    });
    expect(await db.conversations.get('c2')).toMatchObject({ draft: '保留', aboveLine: false });
    expect(await db.messages.count()).toBe(1);
    expect(await db.favorites.count()).toBe(0);
    expect(await db.tombstones.count()).toBe(0);
    db.close();
  });
});

describe('swapCorpusDatabase', () => {
  afterEach(() => {
    vi.restoreAllMocks();
  });

  it('makes the account database current and remembers the account; signing out forgets it', async () => {
    expect(currentDatabaseName()).toBe('vesko-corpus');
    const before = currentDatabase();

    await expect(swapCorpusDatabase('alice')).resolves.toBe(true);
    expect(currentDatabaseName()).toBe('vesko-corpus-u-alice');
    expect(currentDatabaseUser()).toBe('alice');
    expect(localStorage.getItem(ACTIVE_DB_USER_KEY)).toBe('alice');
    // The previous handle is closed: work still aimed at it fails.
    await expect(before.conversations.count()).rejects.toThrow();

    await expect(swapCorpusDatabase(null)).resolves.toBe(true);
    expect(currentDatabaseName()).toBe('vesko-corpus');
    expect(currentDatabaseUser()).toBeNull();
    expect(localStorage.getItem(ACTIVE_DB_USER_KEY)).toBeNull();
  });

  it('applies only the last of calls made back to back; the overtaken one opens nothing', async () => {
    const first = swapCorpusDatabase('overtaken');
    const second = swapCorpusDatabase('winner');
    await expect(first).resolves.toBe(false);
    await expect(second).resolves.toBe(true);
    expect(currentDatabaseUser()).toBe('winner');
    expect(await databaseExists('vesko-corpus-u-overtaken')).toBe(false);
  });

  it('does nothing when the account database is already current', async () => {
    await swapCorpusDatabase('same');
    const handle = currentDatabase();
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    const removeItem = vi.spyOn(Storage.prototype, 'removeItem');
    await expect(swapCorpusDatabase('same')).resolves.toBe(false);
    expect(currentDatabase()).toBe(handle);
    expect(setItem).not.toHaveBeenCalled();
    expect(removeItem).not.toHaveBeenCalled();
  });

  it('leaves everything as it was when the target cannot be opened, and the next call still runs', async () => {
    await swapCorpusDatabase('steady');
    const handle = currentDatabase();
    // A version-1 database whose conversations table has another primary key: the
    // upgrade cannot carry it over, so the open fails.
    await new Promise<void>((resolve, reject) => {
      const request = indexedDB.open('vesko-corpus-u-unreadable', 10);
      request.onupgradeneeded = () => {
        request.result.createObjectStore('conversations', { keyPath: 'uuid' });
      };
      request.onsuccess = () => {
        request.result.close();
        resolve();
      };
      request.onerror = () => reject(request.error);
    });

    await expect(swapCorpusDatabase('unreadable')).rejects.toThrow();
    expect(currentDatabase()).toBe(handle);
    expect(currentDatabaseName()).toBe('vesko-corpus-u-steady');
    expect(currentDatabaseUser()).toBe('steady');
    expect(localStorage.getItem(ACTIVE_DB_USER_KEY)).toBe('steady');
    await expect(handle.conversations.count()).resolves.toBe(0);

    await expect(swapCorpusDatabase('after-failure')).resolves.toBe(true);
  });
});

describe('the handle opened at load', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.resetModules();
    localStorage.clear();
  });

  it('belongs to the remembered account', async () => {
    localStorage.setItem(ACTIVE_DB_USER_KEY, 'remembered');
    vi.resetModules();
    const fresh = await import('./database');
    expect(fresh.currentDatabaseName()).toBe('vesko-corpus-u-remembered');
    expect(fresh.currentDatabaseUser()).toBe('remembered');
  });

  it('is the signed-out database when the preference store refuses access, and swaps still work', async () => {
    const refuse = () => {
      throw new DOMException('denied', 'SecurityError');
    };
    vi.stubGlobal('localStorage', { getItem: refuse, setItem: refuse, removeItem: refuse });
    vi.resetModules();
    const fresh = await import('./database');
    expect(fresh.currentDatabaseName()).toBe('vesko-corpus');
    expect(fresh.currentDatabaseUser()).toBeNull();
    await expect(fresh.swapCorpusDatabase('unremembered')).resolves.toBe(true);
    expect(fresh.currentDatabaseUser()).toBe('unremembered');
  });
});

describe('newId', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  it('is a random UUID', () => {
    expect(newId()).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(newId()).not.toBe(newId());
  });

  it('falls back to a base-36 time, a hyphen and up to eight base-36 digits', () => {
    vi.stubGlobal('crypto', {});
    const before = Date.now();
    const id = newId();
    const match = /^([0-9a-z]+)-([0-9a-z]{1,8})$/.exec(id);
    expect(match).not.toBeNull();
    expect(parseInt(match![1], 36)).toBeGreaterThanOrEqual(before);
    expect(parseInt(match![1], 36)).toBeLessThanOrEqual(Date.now());
  });
});
