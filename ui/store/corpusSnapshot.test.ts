import { beforeEach, describe, expect, it, vi } from 'vitest';
import { deleteMirror } from './mirror';
import { conversationRepo } from './conversationRepo';
import { applyCorpusPlan, readCorpus } from './corpusSnapshot';
import { CorpusDatabase } from './database';
import { messageRepo } from './messageRepo';
import { settingsRepo } from './settingsRepo';
import { freshCurrentDatabase } from './testDatabase';
import { conversationRecord, favoriteRecord, messageRecord } from './testRecords';
import type { Conversation } from './types';

vi.mock('./mirror', async (original) => ({
  ...(await original<typeof import('./mirror')>()),
  deleteMirror: vi.fn(),
}));

let db: CorpusDatabase;
beforeEach(async () => {
  db = await freshCurrentDatabase();
  vi.mocked(deleteMirror).mockClear();
});

const conversation = (id: string, title: string) => conversationRecord(id, { title });

describe('readCorpus', () => {
  it('reads every table, settings and tombstones included', async () => {
    await settingsRepo.get();
    const kept = await conversationRepo.create({ title: 'kept' });
    await messageRepo.create(kept.id, 'hello');
    const gone = await conversationRepo.create({ title: 'gone' });
    await conversationRepo.remove(gone.id);

    const snapshot = await readCorpus(db);
    expect(snapshot.conversations.map((c) => c.title)).toEqual(['kept']);
    expect(snapshot.messages.map((m) => m.content)).toEqual(['hello']);
    expect(snapshot.settings?.id).toBe('app');
    expect(snapshot.tombstones.map((t) => t.key)).toEqual([`conversations:${gone.id}`]);
  });
});

describe('applyCorpusPlan', () => {
  it('replaces, adds, keeps what is present and leaves a tombstone for each removal', async () => {
    await db.conversations.bulkPut([conversation('a', 'old a'), conversation('b', 'old b')]);
    await db.messages.put(messageRecord('m', 'b'));

    const applied = await applyCorpusPlan(
      {
        put: { conversations: [{ ...conversation('a', 'new a'), extra: 'kept' } as Conversation] },
        putIfAbsent: { conversations: [conversation('a', 'ignored'), conversation('c', 'new c')] },
        remove: { conversations: [{ id: 'b', at: 77, cloudDeleted: true }], messages: [{ id: 'm', at: 77 }] },
      },
      db,
    );

    expect(applied).toEqual({ stored: 2, removedConversationIds: ['b'] });
    const snapshot = await readCorpus(db);
    expect(snapshot.conversations.map((c) => [c.id, c.title])).toEqual([
      ['a', 'new a'],
      ['c', 'new c'],
    ]);
    expect((snapshot.conversations[0] as unknown as { extra: string }).extra).toBe('kept');
    expect(snapshot.messages).toEqual([]);
    expect(snapshot.tombstones).toEqual([
      { key: 'conversations:b', collection: 'conversations', id: 'b', updatedAt: 77, cloudDeleted: true },
      { key: 'messages:m', collection: 'messages', id: 'm', updatedAt: 77 },
    ]);
    expect(deleteMirror).toHaveBeenCalledWith('b');
  });

  it('hands a plan function the records read inside its own transaction', async () => {
    await db.favorites.put(favoriteRecord('f', { title: 't', updatedAt: 5 }));
    await db.tombstones.put({ key: 'favorites:f', collection: 'favorites', id: 'f', updatedAt: 4 });
    await applyCorpusPlan(
      (current) => ({
        put: { favorites: current.favorites.map((f) => ({ ...f, title: `${f.title}!` })) },
        dropTombstones: current.tombstones.map((t) => t.key),
      }),
      db,
    );
    const snapshot = await readCorpus(db);
    expect(snapshot.favorites[0].title).toBe('t!');
    expect(snapshot.tombstones).toEqual([]);
  });

  it('stores nothing when one record is refused', async () => {
    await db.conversations.put(conversation('a', 'before'));
    const broken = { title: 'no id' } as unknown as Conversation;
    await expect(
      applyCorpusPlan({ put: { conversations: [conversation('a', 'after'), broken] } }, db),
    ).rejects.toThrow();
    expect((await readCorpus(db)).conversations.map((c) => c.title)).toEqual(['before']);
  });

  it('leaves the mirror alone for a database that is not the current one', async () => {
    const other = new CorpusDatabase(`other-${Date.now()}`);
    await other.conversations.put(conversation('x', 'x'));
    await applyCorpusPlan({ remove: { conversations: [{ id: 'x' }] } }, other);
    expect(await other.conversations.count()).toBe(0);
    expect(deleteMirror).not.toHaveBeenCalled();
    other.close();
  });
});
