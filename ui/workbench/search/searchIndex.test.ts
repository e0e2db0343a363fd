import { beforeEach, describe, expect, it } from 'vitest';
import { messageRepo, type CorpusDatabase } from '../../store';
import { messageRecord, parkedRecord } from '../../store/testRecords';
import { freshCurrentDatabase } from '../../store/testDatabase';
import { PAGE_SIZE, searchIndexFor } from './searchIndex';

let db: CorpusDatabase;

const message = (id: string, content: string) => messageRecord(id, 'c', { content });
const parkedItem = (id: string, content: string) => parkedRecord(id, 'c', { content });
const ids = (entries: readonly { id: string }[]) => entries.map((e) => e.id);

beforeEach(async () => {
  db = await freshCurrentDatabase();
});

describe('the search index', () => {
  it('reads every text in pages, in the database’s order, lowered once', async () => {
    const count = PAGE_SIZE * 2 + 7;
    const stored = Array.from({ length: count }, (_, i) => message(`m${String(count - i).padStart(4, '0')}`, `Text ${i}`));
    await db.messages.bulkPut(stored);
    await db.parkedItems.put(parkedItem('p', 'Parked IDEA'));
    const texts = await searchIndexFor().refresh();
    expect(ids(texts.messages)).toEqual(ids(stored).sort());
    expect(texts.messages.find((e) => e.id === 'm0001')).toMatchObject({ content: `Text ${count - 1}`, lower: `text ${count - 1}` });
    expect(texts.parked).toEqual([{ id: 'p', conversationId: 'c', content: 'Parked IDEA', lower: 'parked idea' }]);
  });

  it('follows this page’s adds, edits, deletes and imports record by record', async () => {
    const kept = await messageRepo.create('c', 'kept');
    const edited = await messageRepo.create('c', 'before');
    const removed = await messageRepo.create('c', 'removed');
    const index = searchIndexFor();
    const first = await index.refresh();

    await messageRepo.update(edited.id, { content: 'AFTER' });
    await messageRepo.remove(removed.id);
    const added = await messageRepo.create('c', 'added');
    await db.messages.bulkPut([message('imported', 'Imported')]);
    await db.parkedItems.put(parkedItem('p', 'parked'));
    const second = await index.refresh();

    const contents = new Map(second.messages.map((e) => [e.id, e.lower]));
    expect(Object.fromEntries(contents)).toEqual({
      [kept.id]: 'kept',
      [edited.id]: 'after',
      [added.id]: 'added',
      imported: 'imported',
    });
    expect(ids(second.messages)).toEqual([...contents.keys()].sort());
    expect(ids(second.parked)).toEqual(['p']);
    // A search still running over the earlier texts sees them as they were.
    expect(first.messages.map((e) => e.content).sort()).toEqual(['before', 'kept', 'removed']);
  });

  it('keeps nothing of a write whose transaction was rolled back', async () => {
    const index = searchIndexFor();
    await index.refresh();
    await db
      .transaction('rw', db.messages, async () => {
        await db.messages.put(message('ghost', 'never stored'));
        throw new Error('rolled back');
      })
      .catch(() => undefined);
    expect((await index.refresh()).messages).toEqual([]);
  });

  it('reads everything again after a table was cleared at once or another page wrote', async () => {
    await db.messages.bulkPut([message('a', 'one'), message('b', 'two')]);
    const index = searchIndexFor();
    await index.refresh();
    await db.messages.clear();
    expect((await index.refresh()).messages).toEqual([]);

    // Another page's write is heard only as "this database changed".
    await db.messages.bulkPut([message('c', 'three')]);
    index.noteOutsideWrite();
    expect(ids((await index.refresh()).messages)).toEqual(['c']);
  });

  it('tries a failed read again at the next refresh', async () => {
    await db.messages.bulkPut([message('a', 'one')]);
    const index = searchIndexFor();
    db.close();
    await expect(index.refresh()).rejects.toThrow();
    await db.open();
    expect(ids((await index.refresh()).messages)).toEqual(['a']);
  });

  it('belongs to one database: another one current gets an index of its own', async () => {
    await db.messages.bulkPut([message('old', 'old database')]);
    const oldIndex = searchIndexFor();
    await oldIndex.refresh();
    expect(searchIndexFor()).toBe(oldIndex);

    const other = await freshCurrentDatabase();
    await other.messages.bulkPut([message('new', 'new database')]);
    const newIndex = searchIndexFor();
    expect(newIndex).not.toBe(oldIndex);
    expect(ids((await newIndex.refresh()).messages)).toEqual(['new']);
  });
});
