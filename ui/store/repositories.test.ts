import { beforeEach, describe, expect, it, vi } from 'vitest';
import { conversationRepo } from './conversationRepo';
import { CorpusDatabase } from './database';
import { favoriteRepo } from './favoriteRepo';
import { fixedVersionRepo } from './fixedVersionRepo';
import { HISTORY_PAGE_SIZE, messageRepo, readHistoryInPages } from './messageRepo';
import { nextOrder, sortByOrder } from './ordering';
import { parkedRepo } from './parkedRepo';
import { settingsRepo } from './settingsRepo';
import { freshCurrentDatabase } from './testDatabase';
import { messageRecord } from './testRecords';

let db: CorpusDatabase;
beforeEach(async () => {
  vi.useRealTimers();
  db = await freshCurrentDatabase();
});


describe('nextOrder', () => {
  it.each([
    [[], 1000],
    [[{ order: 1000 }], 2000],
    [[{ order: 3000 }, { order: 1000 }], 4000],
    [[{ order: -5000 }], 1000],
    [[{ order: 2500 }], 3500],
  ])('%j → %d', (records, expected) => {
    expect(nextOrder(records)).toBe(expected);
  });
});

describe('orders of new records', () => {
  it('start at 1000 and go one step past the last in each set', async () => {
    const c1 = await conversationRepo.create({ title: '一' });
    const c2 = await conversationRepo.create({ title: '二' });
    const m1 = await messageRepo.create(c1.id, 'a');
    const m2 = await messageRepo.create(c1.id, 'b');
    const otherMessage = await messageRepo.create(c2.id, 'c');
    const p1 = await parkedRepo.create(c1.id, 'x');
    const p2 = await parkedRepo.create(c1.id, 'y', '标题');
    const f1 = await fixedVersionRepo.create('甲', '内容');
    const f2 = await fixedVersionRepo.create('乙', '内容');
    const v1 = await favoriteRepo.create('收藏', '内容');
    const v2 = await favoriteRepo.create('收藏二', '内容');

    for (const [first, second] of [[c1, c2], [m1, m2], [p1, p2], [f1, f2], [v1, v2]]) {
      expect([first.order, second.order]).toEqual([1000, 2000]);
    }
    expect(otherMessage.order).toBe(1000); // messages are ordered per conversation
    expect(c1).toMatchObject({ color: '', tags: [], pinned: false, aboveLine: true, draft: '', selectedFixedVersionId: null });
    expect(c1.createdAt).toBe(c1.updatedAt);
    expect(p2).toMatchObject({ title: '标题', pinned: false });
    expect(await conversationRepo.get(c1.id)).toEqual(c1);
  });

  it('put a new message past the largest order of its conversation, whatever the stored orders', async () => {
    const c = await conversationRepo.create({ title: '一' });
    const other = await conversationRepo.create({ title: '二' });
    const stored = (id: string, conversationId: string, order: unknown) =>
      ({ id, conversationId, content: 'x'.repeat(10), starred: false, order, createdAt: 1, updatedAt: 1 }) as never;
    await db.messages.bulkAdd([
      stored('m1', c.id, 3000),
      stored('m2', c.id, 1500),
      // Records from another device or a hand-made file: no number, or one the store cannot index.
      stored('m3', c.id, Number.NaN),
      stored('m4', c.id, '9000'),
      stored('m5', c.id, Number.POSITIVE_INFINITY),
      stored('m6', other.id, 50_000),
    ]);
    expect((await messageRepo.create(c.id, 'new')).order).toBe(4000);
  });
});

describe('reorders', () => {
  it('renumber conversations above then below the line without touching updatedAt', async () => {
    const [a, b, c] = [await conversationRepo.create({ title: 'a' }), await conversationRepo.create({ title: 'b' }), await conversationRepo.create({ title: 'c' })];
    await conversationRepo.reorder([c.id, a.id], [b.id]);
    const list = await conversationRepo.list();
    expect(list.map((x) => [x.id, x.aboveLine, x.order])).toEqual([
      [c.id, true, 1000],
      [a.id, true, 2000],
      [b.id, false, 3000],
    ]);
    for (const original of [a, b, c]) {
      expect(list.find((x) => x.id === original.id)!.updatedAt).toBe(original.updatedAt);
    }
  });

  it('list conversations above the line first, whatever their orders', async () => {
    const a = await conversationRepo.create({ title: 'a' });
    const b = await conversationRepo.create({ title: 'b' });
    await conversationRepo.setAboveLine(a.id, false);
    expect((await conversationRepo.list()).map((x) => x.id)).toEqual([b.id, a.id]);
  });

  it.each([
    ['messages', async (cid: string) => [await messageRepo.create(cid, '1'), await messageRepo.create(cid, '2'), await messageRepo.create(cid, '3')], (ids: string[]) => messageRepo.reorder(ids), (cid: string) => messageRepo.listByConversation(cid)],
    ['parked items', async (cid: string) => [await parkedRepo.create(cid, '1'), await parkedRepo.create(cid, '2'), await parkedRepo.create(cid, '3')], (ids: string[]) => parkedRepo.reorder(ids), (cid: string) => parkedRepo.listByConversation(cid)],
    ['fixed versions', async () => [await fixedVersionRepo.create('1', ''), await fixedVersionRepo.create('2', ''), await fixedVersionRepo.create('3', '')], (ids: string[]) => fixedVersionRepo.reorder(ids), () => fixedVersionRepo.list()],
    ['favourites', async () => [await favoriteRepo.create('1', ''), await favoriteRepo.create('2', ''), await favoriteRepo.create('3', '')], (ids: string[]) => favoriteRepo.reorder(ids), () => favoriteRepo.list()],
  ] as const)('renumber %s and stamp them with one time', async (_name, make, reorder, list) => {
    const conversation = await conversationRepo.create({ title: 't' });
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(1_000);
    const [x, y, z] = await make(conversation.id);
    vi.setSystemTime(5_000);
    await reorder([z.id, x.id, y.id, 'missing']);
    const after = await list(conversation.id);
    expect(after.map((r) => [r.id, r.order, r.updatedAt])).toEqual([
      [z.id, 1000, 5_000],
      [x.id, 2000, 5_000],
      [y.id, 3000, 5_000],
    ]);
  });

  it('list pinned parked items first', async () => {
    const c = await conversationRepo.create({ title: 't' });
    const first = await parkedRepo.create(c.id, '1');
    const second = await parkedRepo.create(c.id, '2');
    await parkedRepo.update(second.id, { pinned: true });
    expect((await parkedRepo.listByConversation(c.id)).map((p) => p.id)).toEqual([second.id, first.id]);
  });
});

describe('timestamps', () => {
  it('are stamped by updates but not by draft saves', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(1_000);
    const c = await conversationRepo.create({ title: 't' });
    vi.setSystemTime(2_000);
    await conversationRepo.saveDraft(c.id, '草稿');
    expect(await conversationRepo.get(c.id)).toMatchObject({ draft: '草稿', updatedAt: 1_000 });
    await conversationRepo.update(c.id, { title: '新' });
    expect(await conversationRepo.get(c.id)).toMatchObject({ title: '新', updatedAt: 2_000 });
    vi.setSystemTime(3_000);
    await conversationRepo.setAboveLine(c.id, false);
    expect(await conversationRepo.get(c.id)).toMatchObject({ aboveLine: false, updatedAt: 3_000 });
  });

  it('updates of missing records change nothing and do not fail', async () => {
    await expect(conversationRepo.update('missing', { title: 'x' })).resolves.toBeUndefined();
    await expect(messageRepo.update('missing', { starred: true })).resolves.toBeUndefined();
    await expect(favoriteRepo.update('missing', { title: 'x' })).resolves.toBeUndefined();
    expect(await db.conversations.count()).toBe(0);
    expect(await db.messages.count()).toBe(0);
  });
});

describe('deletions', () => {
  it('of a conversation take its messages and parked items along and leave a tombstone for each', async () => {
    const c = await conversationRepo.create({ title: 't' });
    const keep = await conversationRepo.create({ title: 'keep' });
    const messages = [await messageRepo.create(c.id, '1'), await messageRepo.create(c.id, '2'), await messageRepo.create(c.id, '3')];
    const parked = [await parkedRepo.create(c.id, 'a'), await parkedRepo.create(c.id, 'b')];
    const kept = await messageRepo.create(keep.id, 'stays');

    await conversationRepo.remove(c.id);

    expect((await db.tombstones.toArray()).map((t) => t.key).sort()).toEqual(
      [`conversations:${c.id}`, ...messages.map((m) => `messages:${m.id}`), ...parked.map((p) => `parked:${p.id}`)].sort(),
    );
    expect(await db.tombstones.get(`parked:${parked[0].id}`)).toMatchObject({ collection: 'parked', id: parked[0].id });
    expect(await conversationRepo.list()).toEqual([keep]);
    expect(await db.messages.toArray()).toEqual([kept]);
    expect(await db.parkedItems.count()).toBe(0);
  });

  it.each([
    ['message', 'messages', async (cid: string) => (await messageRepo.create(cid, 'x')).id, (id: string) => messageRepo.remove(id), () => db.messages.count()],
    ['parked item', 'parked', async (cid: string) => (await parkedRepo.create(cid, 'x')).id, (id: string) => parkedRepo.remove(id), () => db.parkedItems.count()],
    ['favourite', 'favorites', async () => (await favoriteRepo.create('x', 'y')).id, (id: string) => favoriteRepo.remove(id), () => db.favorites.count()],
  ] as const)('of a %s leave the tombstone %s', async (_kind, collection, make, remove, count) => {
    const c = await conversationRepo.create({ title: 't' });
    const id = await make(c.id);
    await remove(id);
    expect(await count()).toBe(0);
    expect(await db.tombstones.toArray()).toEqual([{ key: `${collection}:${id}`, collection, id, updatedAt: expect.any(Number) }]);
  });

  it('of a fixed version clear it from the conversations and settings that selected it', async () => {
    await settingsRepo.get();
    const fixed = await fixedVersionRepo.create('删掉', '内容');
    const other = await fixedVersionRepo.create('留下', '内容');
    const a = await conversationRepo.create({ title: 'a', selectedFixedVersionId: fixed.id });
    const b = await conversationRepo.create({ title: 'b', selectedFixedVersionId: fixed.id });
    const c = await conversationRepo.create({ title: 'c', selectedFixedVersionId: other.id });
    await settingsRepo.update({ lastUsedFixedVersionId: fixed.id });
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(Date.now() + 60_000);

    await fixedVersionRepo.remove(fixed.id);

    const now = Date.now();
    expect(await conversationRepo.get(a.id)).toMatchObject({ selectedFixedVersionId: null, updatedAt: now });
    expect(await conversationRepo.get(b.id)).toMatchObject({ selectedFixedVersionId: null, updatedAt: now });
    expect(await conversationRepo.get(c.id)).toEqual(c);
    expect(await settingsRepo.get()).toMatchObject({ lastUsedFixedVersionId: null, updatedAt: now });
    expect((await fixedVersionRepo.list()).map((v) => v.id)).toEqual([other.id]);
    expect(await db.tombstones.get(`fixedContents:${fixed.id}`)).toMatchObject({ collection: 'fixedContents' });
  });

  it('given another database, work there and leave the current one alone', async () => {
    const other = new CorpusDatabase('vesko-corpus-u-side');
    const c = await conversationRepo.create({ title: 'current' });
    await other.conversations.add({ ...c, id: 'side' });
    await messageRepo.create('side', 'late', other);
    await conversationRepo.remove('side', other);
    expect(await other.tombstones.count()).toBe(2);
    expect(await db.tombstones.count()).toBe(0);
    expect(await db.conversations.toArray()).toEqual([c]);
    other.close();
  });
});

describe('parking', () => {
  it('into a conversation that does not exist fails and stores nothing', async () => {
    await expect(parkedRepo.create('gone', '内容')).rejects.toThrow('当前对话不存在，无法新增挂起');
    expect(await db.parkedItems.count()).toBe(0);
  });
});

describe('a whole history read in pages', () => {
  const PAGE = HISTORY_PAGE_SIZE;
  // Ids padded and shuffled against the orders, so id order is not list order.
  const history = (c: string, count: number, orderOf: (i: number) => number) =>
    Array.from({ length: count }, (_, i) => messageRecord(`${c}-${String((i * 7919) % count).padStart(5, '0')}`, c, { order: orderOf(i) }));
  /** What one request for every message gives, sorted the same way. */
  const oneRequest = async (c: string) => sortByOrder(await db.messages.where('conversationId').equals(c).toArray());

  it.each([
    { name: 'distinct orders over several pages', messages: history('c', PAGE * 2 + 37, (i) => (i + 1) * 1000), paged: true },
    { name: 'exactly two pages', messages: history('c', PAGE * 2, (i) => (i + 1) * 1000), paged: true },
    {
      name: 'equal orders across page ends keep the order by id',
      messages: history('c', PAGE * 2 + 5, (i) => Math.floor(i / 7) * 1000),
      paged: true,
    },
    // These two are read with one request instead.
    { name: 'more than a page with one order', messages: history('c', PAGE + 20, (i) => (i < PAGE + 10 ? 1000 : 2000)), paged: false },
    {
      name: 'a message without a usable order',
      messages: history('c', PAGE + 3, (i) => (i === 5 ? (undefined as unknown as number) : i * 1000)),
      paged: false,
    },
  ])('$name: the same list as one request', async ({ messages, paged }) => {
    await db.messages.bulkAdd([...messages, ...history('other', PAGE, (i) => i * 1000)]);
    expect((await readHistoryInPages('c', db)) !== null).toBe(paged);
    const whole = await messageRepo.listByConversation('c');
    expect(whole.map((m) => m.id)).toEqual((await oneRequest('c')).map((m) => m.id));
    expect(whole).toHaveLength(messages.length);
  });
});
