import { currentDatabase, type CorpusDatabase } from './database';
import { favoriteRepo } from './favoriteRepo';
import { fixedVersionRepo } from './fixedVersionRepo';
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
