// Line patterns of ordered list items, shared by the Enter edit and the renumbering.

/** Indent, number, delimiter, then at least one space or tab and any text. */
export const ORDERED_ITEM = /^([ \t]*)(\d+)([.)])[ \t]+/;
/** Indent, number, delimiter and nothing but spaces or tabs up to the end. */
export const BARE_ORDERED_MARKER = /^([ \t]*)(\d+)([.)])[ \t]*$/;

/** The number after an item's digits, exact at any length ("09" → "10"). */
export function nextNumber(digits: string): string {
  return (BigInt(digits) + 1n).toString();
}
