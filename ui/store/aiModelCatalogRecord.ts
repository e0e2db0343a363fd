// The limits a cached model catalogue must keep to be shown, shared by the fetch
// that builds one and the settings repository that stores and reads it back.
import type { AiModelCatalog } from './types';

/** How far in the future a catalogue's time may lie before it counts as forged or broken. */
export const CATALOG_CLOCK_SKEW_MS = 60_000;
export const MAX_CATALOG_MODELS = 10_000;
/** Ids, names and page tokens longer than this are refused. */
export const MAX_CATALOG_TEXT = 256;

function isOptionalText(value: unknown): boolean {
  return value === undefined || (typeof value === 'string' && value.length <= MAX_CATALOG_TEXT);
}

function isOptionalLimit(value: unknown): boolean {
  return value === undefined || (Number.isSafeInteger(value) && (value as number) > 0);
}

/** A time that is set and not implausibly far ahead of `now`. */
export function isPlausibleFetchTime(fetchedAt: unknown, now: number): fetchedAt is number {
  return typeof fetchedAt === 'number' && Number.isFinite(fetchedAt) && fetchedAt > 0 && fetchedAt <= now + CATALOG_CLOCK_SKEW_MS;
}

/** A stored catalogue that is well formed and whose time is plausible. */
export function isUsableCatalog(value: unknown, now: number): value is AiModelCatalog {
  if (typeof value !== 'object' || value === null) return false;
  const { fetchedAt, models } = value as Partial<AiModelCatalog>;
  if (!isPlausibleFetchTime(fetchedAt, now)) return false;
  if (!Array.isArray(models) || models.length < 1 || models.length > MAX_CATALOG_MODELS) return false;
  return models.every((entry: unknown) => {
    if (typeof entry !== 'object' || entry === null) return false;
    const model = entry as Record<string, unknown>;
    return (
      typeof model.id === 'string' &&
      model.id.length >= 1 &&
      model.id.length <= MAX_CATALOG_TEXT &&
      isOptionalText(model.name) &&
      isOptionalLimit(model.contextWindow) &&
      isOptionalLimit(model.inputTokenLimit)
    );
  });
}
