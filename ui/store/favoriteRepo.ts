import { BUILTIN_FAVORITES, BUILTIN_PLAN_FAVORITE_ID, LEGACY_VOCABULARY, type BuiltinFavorite } from './builtins';
import { currentDatabase, newId, type CorpusDatabase } from './database';
import { largestOrder, nextOrder, orderAt, ORDER_STEP, sortByOrder, writeTombstone } from './ordering';
import { SETTINGS_ID } from './settings';
import type { Favorite } from './types';

export type FavoritePatch = Partial<Omit<Favorite, 'id'>>;

const PLAN_TITLE = BUILTIN_FAVORITES.find((f) => f.id === BUILTIN_PLAN_FAVORITE_ID)!.title;
const PLAN_CONTENT = BUILTIN_FAVORITES.find((f) => f.id === BUILTIN_PLAN_FAVORITE_ID)!.content;

/** The plan favourite under its older title, while no favourite has the current one. */
export function planUnderOldTitle(all: readonly Favorite[]): Favorite | undefined {
  if (all.some((f) => f.title === PLAN_TITLE)) return undefined;
  return all.find((f) => f.title === LEGACY_VOCABULARY.planFavoriteTitle && f.content === PLAN_CONTENT);
}

/** A copy of a built-in favourite kept under another id, while the built-in id itself is missing. */
export function misplacedBuiltinFavorite(builtin: BuiltinFavorite, all: readonly Favorite[]): Favorite | undefined {
  if (all.some((f) => f.id === builtin.id)) return undefined;
  return all.find((f) => f.title === builtin.title && f.content === builtin.content);
}

export const favoriteRepo = {
  async list(db: CorpusDatabase = currentDatabase()): Promise<Favorite[]> {
    return sortByOrder(await db.favorites.toArray());
  },

  create(title: string, content: string, db: CorpusDatabase = currentDatabase()): Promise<Favorite> {
    return db.transaction('rw', db.favorites, async () => {
      const record: Favorite = {
        id: newId(),
        title,
        content,
        order: nextOrder(await db.favorites.toArray()),
        updatedAt: Date.now(),
      };
      await db.favorites.add(record);
      return record;
    });
  },

  async update(id: string, patch: FavoritePatch, db: CorpusDatabase = currentDatabase()): Promise<void> {
    await db.favorites.update(id, { ...patch, updatedAt: Date.now() });
  },

  async remove(id: string, db: CorpusDatabase = currentDatabase()): Promise<void> {
    await db.transaction('rw', [db.favorites, db.tombstones], async () => {
      await db.favorites.delete(id);
      await writeTombstone('favorites', id, db);
    });
  },

  async reorder(ids: readonly string[], db: CorpusDatabase = currentDatabase()): Promise<void> {
    const now = Date.now();
    await db.transaction('rw', db.favorites, async () => {
      for (const [i, id] of ids.entries()) await db.favorites.update(id, { order: orderAt(i), updatedAt: now });
    });
  },

  /** Seeds the built-in favourites once per database; a deleted one stays deleted. */
  async ensureBuiltinFavorites(db: CorpusDatabase = currentDatabase()): Promise<void> {
    await db.transaction('rw', [db.favorites, db.settings], async () => {
      if ((await db.settings.get(SETTINGS_ID))?.seededFavorites === true) return;
      const existing = await db.favorites.toArray();
      const titles = new Set(existing.map((f) => f.title));
      const ids = new Set(existing.map((f) => f.id));
      let order = largestOrder(existing);
      const now = Date.now();
      for (const builtin of BUILTIN_FAVORITES) {
        if (titles.has(builtin.title) || ids.has(builtin.id)) continue;
        order += ORDER_STEP;
        await db.favorites.add({ ...builtin, order, updatedAt: now });
      }
      await db.settings.update(SETTINGS_ID, { seededFavorites: true });
    });
  },

  /** An older version titled the plan favourite differently. */
  async migrateBuiltinFavoriteTitles(db: CorpusDatabase = currentDatabase()): Promise<void> {
    await db.transaction('rw', db.favorites, async () => {
      const legacy = planUnderOldTitle(await db.favorites.toArray());
      if (legacy) await db.favorites.update(legacy.id, { title: PLAN_TITLE, updatedAt: Date.now() });
    });
  },

  /** Moves copies of built-in favourites kept under other ids to their fixed ids. */
  async migrateBuiltinFavoriteIds(db: CorpusDatabase = currentDatabase()): Promise<void> {
    await db.transaction('rw', db.favorites, async () => {
      for (const builtin of BUILTIN_FAVORITES) {
        const copy = misplacedBuiltinFavorite(builtin, await db.favorites.toArray());
        if (!copy) continue;
        // Only the id changes, so the old id leaves no tombstone.
        await db.favorites.delete(copy.id);
        await db.favorites.add({ ...copy, id: builtin.id, updatedAt: copy.updatedAt ?? Date.now() });
      }
    });
  },
};
