// Reading and changing the settings record, with the desktop's exchange of the AI
// key with the credential vault, and the AI operations guarded against stale callers.
import { invokeNative, isDesktop } from '../platform';
import { CATALOG_CLOCK_SKEW_MS, isUsableCatalog } from './aiModelCatalogRecord';
import { isAiKeyUsable, normaliseBaseUrl } from './aiSettingsRules';
import { currentDatabase, type CorpusDatabase } from './database';
import { defaultSettings, SETTINGS_ID } from './settings';
import type { AiModelCatalog, AiServiceConfig, AppSettings, SettingsPatch } from './types';

async function readVaultKey(db: CorpusDatabase): Promise<string | null> {
  const key = await invokeNative<unknown>('ai_api_key_read', { database: db.name });
  return typeof key === 'string' ? key : null;
}

async function writeVaultKey(db: CorpusDatabase, apiKey: string): Promise<void> {
  await invokeNative('ai_api_key_write', { database: db.name, apiKey });
}

function asError(reason: unknown): Error {
  return reason instanceof Error ? reason : new Error(String(reason));
}

/** On the desktop the key that counts is the vault's (empty when unreadable); elsewhere none is read. */
async function vaultKeyIfDesktop(db: CorpusDatabase): Promise<string | undefined> {
  if (!isDesktop()) return undefined;
  try {
    return (await readVaultKey(db)) ?? '';
  } catch {
    return '';
  }
}

/** The stored record over the defaults, with the key that counts for it. */
function withCurrentKey(stored: AppSettings, vaultKey: string | undefined): AppSettings {
  const record = { ...defaultSettings(), ...stored };
  if (vaultKey !== undefined) record.aiApiKey = vaultKey;
  return record;
}

/**
 * Writes what `patch` returns to the stored settings in one transaction, judged against the
 * record with the current key in place; nothing is written when the database was swapped
 * meanwhile or `patch` returns null.
 */
async function patchIfCurrent(
  db: CorpusDatabase,
  patch: (record: AppSettings, stored: AppSettings) => Partial<AppSettings> | null,
): Promise<boolean> {
  // The vault cannot be asked inside the transaction, so its key is read first.
  const vaultKey = await vaultKeyIfDesktop(db);
  return db.transaction('rw', db.settings, async () => {
    if (db !== currentDatabase()) return false;
    const stored = await db.settings.get(SETTINGS_ID);
    if (!stored) return false;
    const changes = patch(withCurrentKey(stored, vaultKey), stored);
    if (!changes) return false;
    await db.settings.update(SETTINGS_ID, changes);
    return true;
  });
}

/**
 * On the desktop the key lives in the vault. A key that an older version kept in the
 * record moves there (unless the vault already holds one) and the stored field is emptied.
 * A vault that cannot be read leaves the key empty for this run and the record as it is.
 */
async function fillKeyFromVault(db: CorpusDatabase, effective: AppSettings): Promise<void> {
  const legacyKey = effective.aiApiKey;
  effective.aiApiKey = '';
  let vaultKey: string | null;
  try {
    vaultKey = await readVaultKey(db);
  } catch {
    return;
  }
  if (legacyKey) {
    if (!vaultKey) {
      try {
        await writeVaultKey(db, legacyKey);
      } catch {
        return; // Left in the record; the next read tries again.
      }
      vaultKey = legacyKey;
    }
    await db.settings.update(SETTINGS_ID, { aiApiKey: '' });
  }
  effective.aiApiKey = vaultKey ?? '';
}

export const settingsRepo = {
  /**
   * The effective record: the defaults overridden by the stored fields (unknown ones
   * kept). A fresh database gets the default record stored as it stands.
   */
  async get(db: CorpusDatabase = currentDatabase()): Promise<AppSettings> {
    const stored = await db.transaction('rw', db.settings, async () => {
      const record = await db.settings.get(SETTINGS_ID);
      if (!record) await db.settings.add(defaultSettings());
      return record;
    });
    if (!stored) return defaultSettings();
    const effective: AppSettings = { ...defaultSettings(), ...stored };
    if (isDesktop()) await fillKeyFromVault(db, effective);
    if (effective.aiApiKey && effective.aiKeyBaseUrl === undefined) {
      effective.aiKeyBaseUrl = normaliseBaseUrl(effective.aiBaseUrl);
      await db.settings.update(SETTINGS_ID, { aiKeyBaseUrl: effective.aiKeyBaseUrl });
    }
    return effective;
  },

  /**
   * Merges the patch into the stored record and stamps it; lost silently when there is
   * no record. On the desktop a key goes to the vault first, and a failed vault write
   * fails the update with nothing stored.
   */
  async update(patch: SettingsPatch, db: CorpusDatabase = currentDatabase()): Promise<void> {
    const changes: SettingsPatch = { ...patch, updatedAt: Date.now() };
    if (isDesktop() && patch.aiApiKey !== undefined) {
      try {
        await writeVaultKey(db, patch.aiApiKey);
      } catch (reason) {
        throw asError(reason);
      }
      changes.aiApiKey = '';
    }
    await db.settings.update(SETTINGS_ID, changes);
  },

  /** On the desktop, empties the credential vault's AI key of `db`; elsewhere there is none. */
  async clearVaultKey(db: CorpusDatabase = currentDatabase()): Promise<void> {
    if (!isDesktop()) return;
    try {
      await writeVaultKey(db, '');
    } catch (reason) {
      throw asError(reason);
    }
  },

  /** The cached model list, when it was fetched for this address and credential and looks sound. */
  async getAiModelCatalog(
    baseUrl: string,
    credentialHash: string,
    db: CorpusDatabase = currentDatabase(),
  ): Promise<AiModelCatalog | undefined> {
    const catalog = (await db.settings.get(SETTINGS_ID))?.aiModelCatalog;
    if (!isUsableCatalog(catalog, Date.now())) return undefined;
    if (catalog.baseUrl !== normaliseBaseUrl(baseUrl) || catalog.credentialHash !== credentialHash) return undefined;
    return catalog;
  },

  /** Stores a fetched model list unless the settings moved on since the fetch began. */
  async cacheAiModels(catalog: AiModelCatalog, apiKey: string, db: CorpusDatabase = currentDatabase()): Promise<boolean> {
    return patchIfCurrent(db, (record, stored) => {
      if (record.aiApiKey !== apiKey || !isAiKeyUsable(record)) return null;
      if (normaliseBaseUrl(record.aiBaseUrl) !== catalog.baseUrl) return null;
      const cached = stored.aiModelCatalog;
      if (
        cached &&
        cached.credentialHash === catalog.credentialHash &&
        cached.fetchedAt <= Date.now() + CATALOG_CLOCK_SKEW_MS &&
        cached.fetchedAt > catalog.fetchedAt
      ) {
        return null;
      }
      return { aiModelCatalog: catalog };
    });
  },

  /** Records a connection test's outcome only for the address, key and model it tested. */
  async setAiVerification(check: AiServiceConfig, verified: boolean, db: CorpusDatabase = currentDatabase()): Promise<boolean> {
    return patchIfCurrent(db, (record) => {
      if (!isAiKeyUsable(record)) return null;
      if (normaliseBaseUrl(record.aiBaseUrl) !== normaliseBaseUrl(check.baseUrl)) return null;
      if (record.aiApiKey !== check.apiKey || record.aiModel !== check.model) return null;
      return { aiKeyVerified: verified };
    });
  },
};
