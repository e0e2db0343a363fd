import { BUILTIN_FIXED_REGULAR_ID, BUILTIN_FIXED_VERSIONS, LEGACY_VOCABULARY, REGULAR_FIXED_CONTENT, REGULAR_FIXED_NAME } from './builtins';
import { currentDatabase, newId, type CorpusDatabase } from './database';
import { largestOrder, nextOrder, orderAt, ORDER_STEP, sortByOrder, writeTombstone } from './ordering';
import { defaultSettings, SETTINGS_ID } from './settings';
import type { FixedVersion } from './types';

export type FixedVersionPatch = Partial<Omit<FixedVersion, 'id'>>;

// An older record may lack the field; then the default counts, as it does on read.
async function lastUsedFixedVersionId(db: CorpusDatabase): Promise<string | null | undefined> {
  const stored = await db.settings.get(SETTINGS_ID);
  return stored && { ...defaultSettings(), ...stored }.lastUsedFixedVersionId;
}

/** A copy of the regular built-in kept under another id, while the built-in id itself is missing. */
export function misplacedRegularBuiltin(all: readonly FixedVersion[]): FixedVersion | undefined {
  if (all.some((v) => v.id === BUILTIN_FIXED_REGULAR_ID)) return undefined;
  return all.find((v) => v.name === REGULAR_FIXED_NAME && v.content === REGULAR_FIXED_CONTENT);
}

// The fixed-content pool has no mirror refresh: the mirror picks up the new name at
// the conversation's next change.
export const fixedVersionRepo = {
  async list(db: CorpusDatabase = currentDatabase()): Promise<FixedVersion[]> {
    return sortByOrder(await db.fixedVersions.toArray());
  },

  async create(name: string, content: string, db: CorpusDatabase = currentDatabase()): Promise<FixedVersion> {
    const record: FixedVersion = {
      id: newId(),
      name,
      content,
      order: nextOrder(await db.fixedVersions.toArray()),
      updatedAt: Date.now(),
    };
    await db.fixedVersions.add(record);
    return record;
  },

  async update(id: string, patch: FixedVersionPatch, db: CorpusDatabase = currentDatabase()): Promise<void> {
    await db.fixedVersions.update(id, { ...patch, updatedAt: Date.now() });
  },

  /** Conversations and the settings that selected it fall back to none. */
  async remove(id: string, db: CorpusDatabase = currentDatabase()): Promise<void> {
    await db.transaction('rw', [db.fixedVersions, db.conversations, db.settings, db.tombstones], async () => {
      const now = Date.now();
      await db.fixedVersions.delete(id);
      await writeTombstone('fixedContents', id, db, now);
      await db.conversations
        .filter((c) => c.selectedFixedVersionId === id)
        .modify({ selectedFixedVersionId: null, updatedAt: now });
      if ((await lastUsedFixedVersionId(db)) === id) {
        await db.settings.update(SETTINGS_ID, { lastUsedFixedVersionId: null, updatedAt: now });
      }
    });
  },

  async reorder(ids: readonly string[], db: CorpusDatabase = currentDatabase()): Promise<void> {
    const now = Date.now();
    await db.transaction('rw', db.fixedVersions, async () => {
      for (const [i, id] of ids.entries()) await db.fixedVersions.update(id, { order: orderAt(i), updatedAt: now });
    });
  },

  /** Seeds the built-in versions once per database; a deleted built-in stays deleted. */
  async ensureBuiltinRegular(db: CorpusDatabase = currentDatabase()): Promise<void> {
    await db.transaction('rw', [db.fixedVersions, db.settings], async () => {
      if ((await db.settings.get(SETTINGS_ID))?.seededBuiltins === true) return;
      const now = Date.now();
      const longTask = (await db.fixedVersions.toArray()).find((v) => v.name === LEGACY_VOCABULARY.longTaskFixedName);
      if (longTask) {
        await db.fixedVersions.update(longTask.id, { name: REGULAR_FIXED_NAME, content: REGULAR_FIXED_CONTENT, updatedAt: now });
      }
      const existing = await db.fixedVersions.toArray();
      let order = largestOrder(existing);
      for (const builtin of BUILTIN_FIXED_VERSIONS) {
        if (existing.some((v) => v.id === builtin.id || v.name === builtin.name)) continue;
        order += ORDER_STEP;
        await db.fixedVersions.add({ ...builtin, order, updatedAt: now });
      }
      await db.settings.update(SETTINGS_ID, { seededBuiltins: true });
    });
  },

  /** Moves a copy of the regular built-in kept under another id to its fixed id. */
  async migrateBuiltinRegularId(db: CorpusDatabase = currentDatabase()): Promise<void> {
    await db.transaction('rw', [db.fixedVersions, db.conversations, db.settings], async () => {
      const legacy = misplacedRegularBuiltin(await db.fixedVersions.toArray());
      if (!legacy) return;
      const now = Date.now();
      // Only the id changes, so the old id leaves no tombstone.
      await db.fixedVersions.delete(legacy.id);
      await db.fixedVersions.add({ ...legacy, id: BUILTIN_FIXED_REGULAR_ID, updatedAt: legacy.updatedAt ?? now });
      await db.conversations
        .filter((c) => c.selectedFixedVersionId === legacy.id)
        .modify({ selectedFixedVersionId: BUILTIN_FIXED_REGULAR_ID, updatedAt: now });
      if ((await lastUsedFixedVersionId(db)) === legacy.id) {
        await db.settings.update(SETTINGS_ID, { lastUsedFixedVersionId: BUILTIN_FIXED_REGULAR_ID, updatedAt: now });
      }
    });
  },
};
