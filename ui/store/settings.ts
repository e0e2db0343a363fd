// The settings record's defaults. Each corpus database holds one record `app`,
// so every account has its own preferences.
import { DEFAULT_AI_BASE_URL } from './aiSettingsRules';
import { BUILTIN_FIXED_SAVE_TOKEN_ID } from './builtins';
import type { AppSettings } from './types';

export const SETTINGS_ID = 'app';

const DEFAULTS: AppSettings = {
  id: SETTINGS_ID,
  lastUsedFixedVersionId: BUILTIN_FIXED_SAVE_TOKEN_ID,
  sendShortcut: 'RightCtrl+Enter',
  parkShortcut: 'Alt+Enter',
  fullscreenShortcut: 'F3',
  exitFullscreenShortcut: 'Escape',
  aiOptimizeShortcut: 'LeftCtrl+Enter',
  panelWidths: { left: 20, right: 24 },
  leftHidden: false,
  rightHidden: false,
  topHidden: false,
  inputHeight: 200,
  editorTextColor: '#4a5568',
  editorFontSize: 25,
  markdownAccentColor: '#2f6f4f',
  startWithOrderedList: true,
  enterBehavior: 'divider',
  bottomPadNewlines: true,
  showFixedPool: true,
  showButtonLabels: true,
  showActionRow: true,
  seededBuiltins: false,
  seededFavorites: false,
  cloudSyncEnabled: false,
  showAccount: true,
  aiBaseUrl: DEFAULT_AI_BASE_URL,
  aiModel: 'deepseek-v4-flash',
  aiApiKey: '',
  aiKeyVerified: false,
};

/** A fresh copy of the default record (its nested object is not shared). */
export function defaultSettings(): AppSettings {
  return { ...DEFAULTS, panelWidths: { ...DEFAULTS.panelWidths } };
}

/** The fields that the settings dialog's reset of layout and shortcuts writes back. */
export const RESTORABLE_SETTINGS_KEYS = [
  'leftHidden',
  'rightHidden',
  'topHidden',
  'panelWidths',
  'inputHeight',
  'editorFontSize',
  'editorTextColor',
  'markdownAccentColor',
  'sendShortcut',
  'parkShortcut',
  'fullscreenShortcut',
  'exitFullscreenShortcut',
  'aiOptimizeShortcut',
] as const satisfies readonly (keyof AppSettings)[];

export type RestorableSettingsKey = (typeof RESTORABLE_SETTINGS_KEYS)[number];

/** The patch that puts the restorable fields back to their defaults. */
export function restorableDefaults(): Pick<AppSettings, RestorableSettingsKey> {
  const defaults = defaultSettings();
  const patch: Partial<AppSettings> = {};
  for (const key of RESTORABLE_SETTINGS_KEYS) Object.assign(patch, { [key]: defaults[key] });
  return patch as Pick<AppSettings, RestorableSettingsKey>;
}
