export * from './types';
export {
  ACTIVE_DB_USER_KEY,
  CorpusDatabase,
  corpusDatabaseName,
  currentDatabase,
  currentDatabaseName,
  currentDatabaseUser,
  newId,
  swapCorpusDatabase,
} from './database';
export {
  BUILTIN_FAVORITES,
  BUILTIN_FIXED_REGULAR_ID,
  BUILTIN_FIXED_SAVE_TOKEN_ID,
  BUILTIN_FIXED_VERSIONS,
  BUILTIN_PLAN_FAVORITE_ID,
  COLOR_LABELS,
  EDITOR_TEXT_COLOR_PRESETS,
  LEGACY_VOCABULARY,
  MARKDOWN_ACCENT_COLOR_PRESETS,
  NO_COLOR_SIGN,
  REGULAR_FIXED_CONTENT,
  REGULAR_FIXED_NAME,
  conversationColor,
  type BuiltinFavorite,
  type BuiltinFixedVersion,
  type ColorLabel,
} from './builtins';
export {
  RESTORABLE_SETTINGS_KEYS,
  SETTINGS_ID,
  defaultSettings,
  restorableDefaults,
  type RestorableSettingsKey,
} from './settings';
export { ORDER_STEP, isAboveLine, nextOrder, writeTombstone } from './ordering';
export { conversationRepo, type ConversationPatch, type NewConversation } from './conversationRepo';
export { messageRepo, type MessagePatch } from './messageRepo';
export { MISSING_CONVERSATION_FOR_PARK, parkedRepo, type ParkedPatch } from './parkedRepo';
export { fixedVersionRepo, type FixedVersionPatch } from './fixedVersionRepo';
export { favoriteRepo, type FavoritePatch } from './favoriteRepo';
export { settingsRepo } from './settingsRepo';
export {
  DEFAULT_AI_BASE_URL,
  PROVIDER_PRESETS,
  applyAiSettingsRules,
  isAiKeyUsable,
  normaliseBaseUrl,
  presetForBaseUrl,
  type AiKeyFields,
  type ProviderModel,
  type ProviderPreset,
} from './aiSettingsRules';
export { CATALOG_CLOCK_SKEW_MS, MAX_CATALOG_MODELS, MAX_CATALOG_TEXT, isUsableCatalog } from './aiModelCatalogRecord';
export { corpusIsPrepared, prepareCorpus } from './startup';
export {
  RECORD_TABLES,
  TOMBSTONE_COLLECTION,
  applyCorpusPlan,
  readCorpus,
  type AppliedCorpusPlan,
  type CorpusPlan,
  type CorpusRecords,
  type CorpusSnapshot,
  type RecordTable,
  type PlanProgress,
  type Removal,
} from './corpusSnapshot';
export { scheduleMirrorWrite, deleteMirror, writeMirrorNow, MIRROR_DELAY_MS } from './mirror';
export { renderMirrorDocument, isoTime, type MirrorSource } from './mirrorDocument';
export { watchOtherTabs } from './otherTabs';
export { watchLocalWrites, type LocalWriteListener, type WrittenKeys } from './localWrites';
