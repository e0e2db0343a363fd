// What cloud sync sends and receives: the whole corpus as one array per collection,
// with deletions as markers. The collection keys are also the tombstones' collections.
import type {
  AppSettings,
  Conversation,
  Favorite,
  FixedVersion,
  Message,
  ParkedItem,
  RecordTable,
  TombstoneCollection,
} from '../../store';

/** A deleted record as it travels: its id, the deletion time and nothing else. */
export interface DeletionMarker {
  id: string;
  updatedAt: number;
  deleted: true;
}

/** Settings fields bound to this device: never sent, and ignored when they arrive. */
export const LOCAL_ONLY_SETTINGS_FIELDS = [
  'aiApiKey',
  'aiKeyVerified',
  'aiKeyBaseUrl',
  'aiModelCatalog',
  'cloudSyncEnabled',
] as const satisfies readonly (keyof AppSettings)[];
type LocalOnlyField = (typeof LOCAL_ONLY_SETTINGS_FIELDS)[number];

/** The id the settings record travels under (it is `app` in the database). */
export const SYNC_SETTINGS_ID = 'settings';

export type SyncSettings = Omit<AppSettings, 'id' | 'updatedAt' | LocalOnlyField> & {
  id: typeof SYNC_SETTINGS_ID;
  updatedAt: number;
};

/** One array per collection; any key may be missing. */
export interface SyncPayload {
  conversations?: (Conversation | DeletionMarker)[];
  messages?: (Message | DeletionMarker)[];
  parked?: (ParkedItem | DeletionMarker)[];
  favorites?: (Favorite | DeletionMarker)[];
  fixedContents?: (FixedVersion | DeletionMarker)[];
  settings?: SyncSettings[];
}

export interface SyncCollection {
  key: TombstoneCollection;
  table: RecordTable;
  /** Once deleted, no incoming live record brings it back. */
  finalDeletion: boolean;
}

/** The record collections, in the order they are collected and merged. */
export const SYNC_COLLECTIONS: readonly SyncCollection[] = [
  { key: 'conversations', table: 'conversations', finalDeletion: true },
  { key: 'messages', table: 'messages', finalDeletion: true },
  { key: 'parked', table: 'parkedItems', finalDeletion: true },
  { key: 'favorites', table: 'favorites', finalDeletion: false },
  { key: 'fixedContents', table: 'fixedVersions', finalDeletion: false },
];

/** A time as the merge compares it: a number of at least 0, anything else 0. */
export function syncTime(value: unknown): number {
  return typeof value === 'number' && value >= 0 ? value : 0;
}

/** The settings record without the device-bound fields. */
export function withoutLocalOnlyFields<T extends object>(record: T): Omit<T, LocalOnlyField> {
  const rest = { ...record } as Record<string, unknown>;
  for (const field of LOCAL_ONLY_SETTINGS_FIELDS) delete rest[field];
  return rest as Omit<T, LocalOnlyField>;
}
