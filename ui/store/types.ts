// The records of the corpus database. Times are milliseconds since the Unix epoch;
// `order` is spaced by 1000. Records that arrive by import or sync may carry more fields.

export interface Conversation {
  id: string;
  title: string;
  /** Colour key (`gray`, `red`, …); empty means none. */
  color: string;
  tags: string[];
  /** Stored and synced; the list neither shows nor sorts by it. */
  pinned: boolean;
  aboveLine: boolean;
  draft: string;
  order: number;
  selectedFixedVersionId: string | null;
  /** Absent means not archived. */
  archived?: boolean;
  createdAt: number;
  updatedAt: number;
}

/** A sent message. */
export interface Message {
  id: string;
  conversationId: string;
  content: string;
  starred: boolean;
  order: number;
  createdAt: number;
  updatedAt: number;
}

/** A parked draft. */
export interface ParkedItem {
  id: string;
  conversationId: string;
  content: string;
  title: string;
  pinned: boolean;
  order: number;
  createdAt: number;
  updatedAt: number;
}

/** One block of fixed content, appended to drafts on send. */
export interface FixedVersion {
  id: string;
  name: string;
  content: string;
  order: number;
  updatedAt: number;
}

/** A reusable snippet shared by all conversations. */
export interface Favorite {
  id: string;
  title: string;
  content: string;
  order: number;
  updatedAt: number;
}

/** Sync collection keys of deletable records. */
export type TombstoneCollection = 'conversations' | 'messages' | 'parked' | 'favorites' | 'fixedContents';

/** Marks a deletion so that it can travel to the cloud. */
export interface Tombstone {
  /** Collection key, colon, record id. */
  key: string;
  collection: TombstoneCollection;
  id: string;
  updatedAt: number;
  /** Only on conversation tombstones: the cloud copy is known to be deleted. */
  cloudDeleted?: boolean;
}

export type EnterBehavior = 'space' | 'divider' | 'none';

export interface PanelWidths {
  left: number;
  right: number;
}

export interface AiModelEntry {
  id: string;
  name?: string;
  contextWindow?: number;
  inputTokenLimit?: number;
}

export interface AiModelCatalog {
  /** Normalised base URL the list was fetched from. */
  baseUrl: string;
  credentialHash: string;
  fetchedAt: number;
  models: AiModelEntry[];
}

/** What an AI request is sent with, taken from the settings when the request starts. */
export interface AiServiceConfig {
  baseUrl: string;
  model: string;
  apiKey: string;
}

/** The single settings record `app`. */
export interface AppSettings {
  id: 'app';
  lastUsedFixedVersionId: string | null;
  sendShortcut: string;
  parkShortcut: string;
  fullscreenShortcut: string;
  exitFullscreenShortcut: string;
  aiOptimizeShortcut: string;
  panelWidths: PanelWidths;
  leftHidden: boolean;
  rightHidden: boolean;
  topHidden: boolean;
  inputHeight: number;
  editorTextColor: string;
  editorFontSize: number;
  markdownAccentColor: string;
  startWithOrderedList: boolean;
  enterBehavior: EnterBehavior;
  bottomPadNewlines: boolean;
  showFixedPool: boolean;
  showButtonLabels: boolean;
  showActionRow: boolean;
  seededBuiltins: boolean;
  seededFavorites: boolean;
  cloudSyncEnabled: boolean;
  showAccount: boolean;
  aiBaseUrl: string;
  aiModel: string;
  /** On the desktop the stored record keeps this empty; the key lives in the credential vault. */
  aiApiKey: string;
  aiKeyVerified: boolean;
  /** Absent until the first change through the settings update. */
  updatedAt?: number;
  /** Normalised base URL the key was entered for. */
  aiKeyBaseUrl?: string;
  aiModelCatalog?: AiModelCatalog;
}

export type SettingsPatch = Partial<Omit<AppSettings, 'id'>>;
