import type { Text } from '@codemirror/state';

const NON_BLANK = /\S/;

/**
 * Whether an editor document holds nothing but white space. It reads the
 * document line by line and stops at the first line with a visible character,
 * so a large draft is neither joined into one string nor copied.
 */
export function isBlankDocument(doc: Text): boolean {
  for (const iter = doc.iterLines(); !iter.next().done; ) {
    if (NON_BLANK.test(iter.value)) return false;
  }
  return true;
}
