import { beforeEach, describe, expect, it } from 'vitest';
import { BUILTIN_FAVORITES, BUILTIN_FIXED_VERSIONS, REGULAR_FIXED_CONTENT } from './builtins';
import { conversationRepo } from './conversationRepo';
import type { CorpusDatabase } from './database';
import { favoriteRepo } from './favoriteRepo';
import { fixedVersionRepo } from './fixedVersionRepo';
import { defaultSettings } from './settings';
import { corpusIsPrepared, prepareCorpus } from './startup';
import { freshCurrentDatabase } from './testDatabase';

let db: CorpusDatabase;
beforeEach(async () => {
  db = await freshCurrentDatabase();
});

const planContent = BUILTIN_FAVORITES.find((f) => f.id === 'builtin-fav-plan')!.content;
const minimal = BUILTIN_FAVORITES.find((f) => f.id === 'builtin-fav-minimal')!;

describe('a fresh database after start-up', () => {
  it('holds the built-in content with its texts as shipped', async () => {
    const settings = await prepareCorpus();

    expect((await fixedVersionRepo.list()).map(({ id, name, content, order }) => ({ id, name, content, order }))).toEqual(
      BUILTIN_FIXED_VERSIONS.map((v, i) => ({ ...v, order: (i + 1) * 1000 })),
    );
    expect((await favoriteRepo.list()).map(({ id, title, content, order }) => ({ id, title, content, order }))).toEqual(
      BUILTIN_FAVORITES.map((f, i) => ({ ...f, order: (i + 1) * 1000 })),
    );
    expect(settings).toMatchObject({ seededBuiltins: true, seededFavorites: true, lastUsedFixedVersionId: 'builtin-fixed-save-token' });
    // Seeding flags are bookkeeping, not user changes.
    expect(settings.updatedAt).toBeUndefined();
  });

  it('does not bring back built-ins the user deleted, and changes nothing on a second run', async () => {
    await prepareCorpus();
    await fixedVersionRepo.remove('builtin-fixed-deploy');
    await favoriteRepo.remove('builtin-fav-minimal');
    const fixedBefore = await fixedVersionRepo.list();
    const favoritesBefore = await favoriteRepo.list();

    await prepareCorpus();

    expect(await fixedVersionRepo.list()).toEqual(fixedBefore);
    expect(await favoriteRepo.list()).toEqual(favoritesBefore);
    expect(fixedBefore.map((v) => v.id)).not.toContain('builtin-fixed-deploy');
    expect(favoritesBefore.map((f) => f.id)).not.toContain('builtin-fav-minimal');
  });
});

describe('older databases', () => {
  it('turn a "长任务" version into the regular built-in and add the others after the existing orders', async () => {
    await db.fixedVersions.bulkAdd([
      { id: 'lt', name: '长任务', content: '旧内容', order: 1000, updatedAt: 1 },
      { id: 'mine', name: '我的', content: '自己写的', order: 5000, updatedAt: 1 },
    ]);
    await prepareCorpus();
    const list = await fixedVersionRepo.list();
    expect(list.map((v) => [v.id, v.name, v.order])).toEqual([
      // Renamed in place, then moved to the built-in id because it now matches the regular built-in.
      ['builtin-fixed-regular', '常规', 1000],
      ['mine', '我的', 5000],
      ['builtin-fixed-deploy', '直接上线', 6000],
      ['builtin-fixed-save-token', '节省Token', 7000],
    ]);
    expect(list[0].content).toBe(REGULAR_FIXED_CONTENT);
    expect(await db.fixedVersions.get('lt')).toBeUndefined();
  });

  it('move a copy of the regular built-in to its fixed id, with conversations and settings following', async () => {
    await db.settings.add({ ...defaultSettings(), seededBuiltins: true, lastUsedFixedVersionId: 'copy' });
    await db.fixedVersions.add({ id: 'copy', name: '常规', content: REGULAR_FIXED_CONTENT, order: 3000, updatedAt: 77 });
    const follower = await conversationRepo.create({ title: 'a', selectedFixedVersionId: 'copy' });
    const bystander = await conversationRepo.create({ title: 'b', selectedFixedVersionId: null });

    const settings = await prepareCorpus();

    expect(await fixedVersionRepo.list()).toEqual([
      { id: 'builtin-fixed-regular', name: '常规', content: REGULAR_FIXED_CONTENT, order: 3000, updatedAt: 77 },
    ]);
    expect((await conversationRepo.get(follower.id))!.selectedFixedVersionId).toBe('builtin-fixed-regular');
    expect((await conversationRepo.get(follower.id))!.updatedAt).toBeGreaterThanOrEqual(follower.updatedAt);
    expect(await conversationRepo.get(bystander.id)).toEqual(bystander);
    expect(settings.lastUsedFixedVersionId).toBe('builtin-fixed-regular');
    expect(await db.tombstones.count()).toBe(0);
  });

  it('leave a "常规" version with other content where it is', async () => {
    await db.settings.add({ ...defaultSettings(), seededBuiltins: true });
    await db.fixedVersions.add({ id: 'own', name: '常规', content: '我改过', order: 1000, updatedAt: 1 });
    await prepareCorpus();
    expect((await fixedVersionRepo.list()).map((v) => v.id)).toEqual(['own']);
  });

  it.each([
    {
      name: 'a legacy plan title is retitled',
      stored: [{ id: 'p', title: '探讨的方案整理成MD', content: planContent, order: 1000, updatedAt: 5 }],
      expected: [['builtin-fav-plan', '方案整理', 1000]],
    },
    {
      name: 'a legacy plan title stays while a "方案整理" exists',
      stored: [
        { id: 'p', title: '探讨的方案整理成MD', content: planContent, order: 1000, updatedAt: 5 },
        { id: 'q', title: '方案整理', content: '别的', order: 2000, updatedAt: 5 },
      ],
      expected: [
        ['p', '探讨的方案整理成MD', 1000],
        ['q', '方案整理', 2000],
      ],
    },
    {
      name: 'a copy of a built-in moves to its id, keeping order and time',
      stored: [{ id: 'm', title: minimal.title, content: minimal.content, order: 4000, updatedAt: 9 }],
      expected: [['builtin-fav-minimal', '极简回复', 4000]],
    },
    {
      name: 'a same-titled favourite with other content is kept as it is',
      stored: [{ id: 'm', title: '极简回复', content: '我的版本', order: 1000, updatedAt: 9 }],
      expected: [['m', '极简回复', 1000]],
    },
  ])('with seeding done: $name', async ({ stored, expected }) => {
    await db.settings.add({ ...defaultSettings(), seededBuiltins: true, seededFavorites: true });
    await db.favorites.bulkAdd(stored);
    await prepareCorpus();
    const list = await favoriteRepo.list();
    expect(list.map((f) => [f.id, f.title, f.order])).toEqual(expected);
    expect(await db.tombstones.count()).toBe(0);
  });

  it('seed no second "极简回复" beside a user favourite of that title', async () => {
    await db.favorites.add({ id: 'mine', title: '极简回复', content: '我的版本', order: 1000, updatedAt: 1 });
    await prepareCorpus();
    const list = await favoriteRepo.list();
    expect(list.filter((f) => f.title === '极简回复')).toEqual([
      { id: 'mine', title: '极简回复', content: '我的版本', order: 1000, updatedAt: 1 },
    ]);
    expect(list.map((f) => f.order)).toEqual([1000, 2000, 3000, 4000, 5000, 6000]);
  });

});

describe('telling whether a database is prepared', () => {
  const seeded = { ...defaultSettings(), seededBuiltins: true, seededFavorites: true };
  const tables = async () => ({
    settings: await db.settings.toArray(),
    fixedVersions: await db.fixedVersions.toArray(),
    favorites: await db.favorites.toArray(),
    conversations: await db.conversations.toArray(),
  });

  it.each<[string, () => Promise<unknown>]>([
    ['a fresh database', async () => undefined],
    ['a prepared one whose user deleted built-ins', async () => {
      await prepareCorpus();
      await fixedVersionRepo.remove('builtin-fixed-regular');
      await favoriteRepo.remove('builtin-fav-minimal');
      await favoriteRepo.remove('builtin-fav-plan');
    }],
    ['seeding not done for favourites', () => db.settings.add({ ...seeded, seededFavorites: false })],
    ['a copy of the regular built-in', async () => {
      await db.settings.add(seeded);
      await db.fixedVersions.add({ id: 'copy', name: '常规', content: REGULAR_FIXED_CONTENT, order: 1000, updatedAt: 1 });
    }],
    ['a "常规" version with other content', async () => {
      await db.settings.add(seeded);
      await db.fixedVersions.add({ id: 'own', name: '常规', content: '我改过', order: 1000, updatedAt: 1 });
    }],
    ['the plan favourite under its older title', async () => {
      await db.settings.add(seeded);
      await db.favorites.add({ id: 'p', title: '探讨的方案整理成MD', content: planContent, order: 1000, updatedAt: 5 });
    }],
    ['a copy of a built-in favourite', async () => {
      await db.settings.add(seeded);
      await db.favorites.add({ id: 'm', title: minimal.title, content: minimal.content, order: 4000, updatedAt: 9 });
    }],
    ['a same-titled favourite with other content', async () => {
      await db.settings.add(seeded);
      await db.favorites.add({ id: 'm', title: minimal.title, content: '我的版本', order: 1000, updatedAt: 9 });
    }],
  ])('says so exactly when the preparation would change nothing: %s', async (_name, setUp) => {
    await setUp();
    const prepared = await corpusIsPrepared();
    const before = await tables();
    await prepareCorpus();
    expect(prepared).toBe(JSON.stringify(await tables()) === JSON.stringify(before));
    expect(await corpusIsPrepared()).toBe(true);
  });
});
