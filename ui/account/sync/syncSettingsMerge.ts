// The settings record is merged as a whole: a newer remote record sets every shared
// field at once, while the fields bound to this device stay as they are. An API key
// belongs to the address it was entered for, so a merge that moves the address drops it.
import { defaultSettings, normaliseBaseUrl, SETTINGS_ID, type AppSettings } from '../../store';
import { SYNC_SETTINGS_ID, syncTime, withoutLocalOnlyFields } from './syncPayload';

export interface SettingsMerge {
  /** The record to store, when the remote one is newer. */
  record?: AppSettings;
  /** When the merge dropped the API key: the address that key was entered for. */
  clearedKeyAddress?: string;
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function addressOf(value: unknown): string {
  return typeof value === 'string' ? normaliseBaseUrl(value) : '';
}

function settingsElementOf(elements: unknown): Record<string, unknown> | undefined {
  if (!Array.isArray(elements) || elements.length === 0) return undefined;
  const chosen = elements.find((e) => isObject(e) && e.id === SYNC_SETTINGS_ID) ?? elements[0];
  return isObject(chosen) ? chosen : undefined;
}

export function mergeSyncSettings(local: AppSettings | undefined, elements: unknown): SettingsMerge {
  const element = settingsElementOf(elements);
  if (!element || element.deleted === true || !local) return {};
  const updatedAt = syncTime(element.updatedAt);
  if (!(updatedAt > syncTime(local.updatedAt))) return {};

  const { id: _id, deleted: _deleted, ...shared } = withoutLocalOnlyFields(element);
  const localAddress = local.aiBaseUrl ?? defaultSettings().aiBaseUrl;
  const record: AppSettings = {
    ...local,
    ...(shared as Partial<AppSettings>),
    id: SETTINGS_ID,
    updatedAt,
    aiKeyBaseUrl: local.aiKeyBaseUrl ?? normaliseBaseUrl(localAddress),
  };
  const address = addressOf(record.aiBaseUrl);
  const keyAddress = record.aiKeyBaseUrl;
  if (address === addressOf(keyAddress)) return { record };
  return {
    record: { ...record, aiApiKey: '', aiKeyVerified: false, aiKeyBaseUrl: address },
    clearedKeyAddress: keyAddress,
  };
}
