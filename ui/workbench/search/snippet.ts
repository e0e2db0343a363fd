export interface MarkedPiece {
  text: string;
  marked: boolean;
}

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

/** Case-insensitive occurrences of the trimmed query, or null when it is blank. */
function queryPattern(query: string): RegExp | null {
  const trimmed = query.trim();
  return trimmed === '' ? null : new RegExp(escapeRegExp(trimmed), 'giu');
}

function isHighSurrogate(code: number): boolean {
  return code >= 0xd800 && code <= 0xdbff;
}

/**
 * The part of `text` around the first match: `context` characters either side,
 * with "…" where the text goes on. Without a match, the first 80 characters.
 */
export function makeSnippet(text: string, query: string, context = 40): string {
  const pattern = queryPattern(query);
  const found = pattern?.exec(text);
  if (!found) return text.slice(0, 80);
  let start = Math.max(0, found.index - context);
  let end = Math.min(text.length, found.index + found[0].length + context);
  // Never cut a character made of two UTF-16 units in half.
  if (start > 0 && isHighSurrogate(text.charCodeAt(start - 1))) start -= 1;
  if (end < text.length && isHighSurrogate(text.charCodeAt(end - 1))) end += 1;
  return `${start > 0 ? '…' : ''}${text.slice(start, end)}${end < text.length ? '…' : ''}`;
}

/** Splits `text` into plain and marked pieces; occurrences do not overlap. */
export function markMatches(text: string, query: string): MarkedPiece[] {
  const pattern = queryPattern(query);
  if (!pattern) return [{ text, marked: false }];
  const pieces: MarkedPiece[] = [];
  let last = 0;
  for (const found of text.matchAll(pattern)) {
    if (found.index > last) pieces.push({ text: text.slice(last, found.index), marked: false });
    pieces.push({ text: found[0], marked: true });
    last = found.index + found[0].length;
  }
  if (last < text.length || pieces.length === 0) pieces.push({ text: text.slice(last), marked: false });
  return pieces;
}
