import { currentDatabase, type CorpusDatabase } from './database';
import { BUILTIN_FAVORITES } from './builtins';
import { favoriteRepo, misplacedBuiltinFavorite, planUnderOldTitle } from './favoriteRepo';
import { fixedVersionRepo, misplacedRegularBuiltin } from './fixedVersionRepo';
import { SETTINGS_ID } from './settings';
import { settingsRepo } from './settingsRepo';
import type { AppSettings } from './types';

/**
 * Prepares a database for the workbench: reads (and on a fresh database creates) the
 * settings record, then seeds the built-in content and migrates older copies of it,
 * each step after the one before. Returns the settings as they stand afterwards: the
 * migration may have moved `lastUsedFixedVersionId` to a built-in id.
 */
export async function prepareCorpus(db: CorpusDatabase = currentDatabase()): Promise<AppSettings> {
  await settingsRepo.get(db);
  await fixedVersionRepo.ensureBuiltinRegular(db);
  await fixedVersionRepo.migrateBuiltinRegularId(db);
  await favoriteRepo.ensureBuiltinFavorites(db);
  await favoriteRepo.migrateBuiltinFavoriteTitles(db);
  await favoriteRepo.migrateBuiltinFavoriteIds(db);
  return settingsRepo.get(db);
}

/**
 * Whether `prepareCorpus` has nothing to do: the settings record is there, the
 * built-ins were seeded and no older copy waits to be moved. One read, which a
 * start runs beside its other reads instead of the preparation's steps one by one.
 */
export function corpusIsPrepared(db: CorpusDatabase = currentDatabase()): Promise<boolean> {
  return db.transaction('r', [db.settings, db.fixedVersions, db.favorites], async () => {
    const [settings, fixedVersions, favorites] = await Promise.all([
      db.settings.get(SETTINGS_ID),
      db.fixedVersions.toArray(),
      db.favorites.toArray(),
    ]);
    return (
      settings?.seededBuiltins === true &&
      settings.seededFavorites === true &&
      !misplacedRegularBuiltin(fixedVersions) &&
      !planUnderOldTitle(favorites) &&
      BUILTIN_FAVORITES.every((builtin) => !misplacedBuiltinFavorite(builtin, favorites))
    );
  });
}
