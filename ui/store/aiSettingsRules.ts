// What the user configures for AI polishing: the provider presets and the rules
// that tie an API key to the address it was entered for and keep its verification honest.
import presetTable from './providerPresets.json';
import type { SettingsPatch } from './types';

export interface ProviderModel {
  id: string;
}

export interface ProviderPreset {
  key: string;
  label: string;
  baseUrl: string;
  /** The first entry is the model chosen when the user switches to this provider. */
  models: readonly ProviderModel[];
}

// One table for the UI and the desktop shell, whose content policy admits these hosts.
export const PROVIDER_PRESETS: readonly ProviderPreset[] = presetTable.map((row) => ({
  key: row.key,
  label: row.label,
  baseUrl: row.baseUrl,
  models: row.models.map((id) => ({ id })),
}));

/** The address every fresh settings record starts with: the first preset's. */
export const DEFAULT_AI_BASE_URL = PROVIDER_PRESETS[0].baseUrl;

function dropTrailingSlashes(text: string): string {
  return text.replace(/\/+$/, '');
}

/** The form in which two base URLs are compared. */
export function normaliseBaseUrl(text: string): string {
  const trimmed = text.trim();
  let parsed: URL | undefined;
  try {
    parsed = new URL(trimmed);
  } catch {
    parsed = undefined;
  }
  return dropTrailingSlashes(parsed ? parsed.href : trimmed);
}

/** The first preset whose address is this one, or undefined for a custom provider. */
export function presetForBaseUrl(baseUrl: string): ProviderPreset | undefined {
  const target = normaliseBaseUrl(baseUrl);
  return PROVIDER_PRESETS.find((preset) => normaliseBaseUrl(preset.baseUrl) === target);
}

export interface AiKeyFields {
  aiBaseUrl: string;
  aiApiKey: string;
  aiKeyBaseUrl?: string;
}

/** A key counts only when it is non-blank and was entered for the current address. */
export function isAiKeyUsable(settings: AiKeyFields): boolean {
  if (settings.aiApiKey.trim() === '') return false;
  const current = normaliseBaseUrl(settings.aiBaseUrl);
  const keyAddress = settings.aiKeyBaseUrl === undefined ? current : normaliseBaseUrl(settings.aiKeyBaseUrl);
  return keyAddress === current;
}

/**
 * The patch to write instead of `patch`: a new address clears the key, a key records
 * the address it belongs to, and any change of address, model or key drops the
 * verification unless the caller sets it.
 */
export function applyAiSettingsRules(current: Pick<AiKeyFields, 'aiBaseUrl'>, patch: SettingsPatch): SettingsPatch {
  const next: SettingsPatch = { ...patch };
  const target = normaliseBaseUrl(patch.aiBaseUrl ?? current.aiBaseUrl);
  if (target !== normaliseBaseUrl(current.aiBaseUrl) && next.aiApiKey === undefined) next.aiApiKey = '';
  if (next.aiApiKey !== undefined) next.aiKeyBaseUrl = target;
  const touchesService = next.aiBaseUrl !== undefined || next.aiModel !== undefined || next.aiApiKey !== undefined;
  if (touchesService && patch.aiKeyVerified === undefined) next.aiKeyVerified = false;
  return next;
}
