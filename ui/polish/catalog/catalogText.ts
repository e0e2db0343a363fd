import { MAX_CATALOG_TEXT } from '../../store';

/**
 * A provider's text value (id, name, page token) as it may be used: at most 256
 * characters, not blank and free of control characters; trimmed. Anything else is absent.
 */
export function cleanCatalogText(value: unknown): string | undefined {
  if (typeof value !== 'string' || value.length > MAX_CATALOG_TEXT) return undefined;
  // eslint-disable-next-line no-control-regex
  if (/[\u0000-\u001f\u007f]/.test(value)) return undefined;
  const trimmed = value.trim();
  return trimmed === '' ? undefined : trimmed;
}
