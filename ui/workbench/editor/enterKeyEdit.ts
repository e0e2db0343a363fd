import { BARE_ORDERED_MARKER, ORDERED_ITEM, nextNumber } from './listLines';

export type EnterBehavior = 'none' | 'divider' | 'space';

/** One replacement of `text` between `from` and `to`, and where the caret ends. */
export interface EnterEdit {
  from: number;
  to: number;
  insert: string;
  caret: number;
}

/**
 * What Enter does at an empty selection. Only the caret's line is looked at:
 * `divider` puts "---" and the next ordered marker below, `space` continues an
 * ordered list after a blank line (or ends it on a bare marker), `none` inserts
 * a plain line feed. Bullet lists are never continued.
 */
export function enterKeyEdit(text: string, caret: number, behavior: EnterBehavior): EnterEdit {
  const lineStart = text.lastIndexOf('\n', caret - 1) + 1;
  const nextBreak = text.indexOf('\n', caret);
  const lineEnd = nextBreak < 0 ? text.length : nextBreak;
  const line = text.slice(lineStart, lineEnd);
  const insertAtCaret = (insert: string): EnterEdit => ({
    from: caret,
    to: caret,
    insert,
    caret: caret + insert.length,
  });

  if (behavior === 'divider') {
    const item = BARE_ORDERED_MARKER.exec(line) ?? ORDERED_ITEM.exec(line);
    const marker = item ? `${item[1]}${nextNumber(item[2])}${item[3]} ` : '1. ';
    return insertAtCaret(`\n---\n${marker}`);
  }
  if (behavior === 'space') {
    if (BARE_ORDERED_MARKER.test(line)) {
      return { from: lineStart, to: lineEnd, insert: '', caret: lineStart };
    }
    const item = ORDERED_ITEM.exec(line);
    const marker = item ? `${item[1]}${nextNumber(item[2])}${item[3]} ` : '';
    return insertAtCaret(`\n\n${marker}`);
  }
  return insertAtCaret('\n');
}
