// Line patterns of ordered list items, shared by the Enter edit and the renumbering.

/** Indent, number, delimiter, then at least one space or tab and any text. */
export const ORDERED_ITEM = /^([ \t]*)(\d+)([.)])[ \t]+/;
/** Indent, number, delimiter and nothing but spaces or tabs up to the end. */
export const BARE_ORDERED_MARKER = /^([ \t]*)(\d+)([.)])[ \t]*$/;

/** `digits` without leading zeros ("007" → "7", "000" → "0"). */
export function canonicalNumber(digits: string): string {
  const trimmed = digits.replace(/^0+/, '');
  return trimmed === '' ? '0' : trimmed;
}

/**
 * The decimal successor of a canonical number, computed on the digits so that
 * numbers beyond the float range stay exact.
 */
export function nextNumber(canonical: string): string {
  let i = canonical.length - 1;
  while (i >= 0 && canonical[i] === '9') i--;
  if (i < 0) return '1' + '0'.repeat(canonical.length);
  const bumped = String.fromCharCode(canonical.charCodeAt(i) + 1);
  return canonical.slice(0, i) + bumped + '0'.repeat(canonical.length - i - 1);
}
