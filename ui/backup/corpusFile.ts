// The JSON export file, shared by export and import.
import type {
  AppSettings,
  Conversation,
  Favorite,
  FixedVersion,
  Message,
  ParkedItem,
} from '../store';

export const CORPUS_SCHEMA = 'vesko-corpus';

/** The settings as they leave or enter a device: without its key, its verification or its model cache. */
export type PortableSettings = Omit<AppSettings, 'aiKeyBaseUrl' | 'aiModelCatalog'>;

/** The JSON export file; members in this order. */
export interface CorpusExport {
  schema: typeof CORPUS_SCHEMA;
  version: 1;
  exportedAt: number;
  conversations: Conversation[];
  messages: Message[];
  parkedItems: ParkedItem[];
  fixedVersions: FixedVersion[];
  favorites: Favorite[];
  settings: PortableSettings | null;
}

/** The settings record with its device-bound fields cleared or left out. */
export function portableSettings(settings: AppSettings): PortableSettings {
  const { aiKeyBaseUrl: _keyAddress, aiModelCatalog: _catalog, ...rest } = settings;
  return { ...rest, aiApiKey: '', aiKeyVerified: false };
}

const pad = (n: number) => String(n).padStart(2, '0');

/** `vesko-corpus-YYYY-MM-DD.<extension>`, dated by the UTC calendar day of `at`. */
export function exportFileName(at: number, extension: 'json' | 'md'): string {
  const day = new Date(at);
  const date = `${day.getUTCFullYear()}-${pad(day.getUTCMonth() + 1)}-${pad(day.getUTCDate())}`;
  return `${CORPUS_SCHEMA}-${date}.${extension}`;
}
