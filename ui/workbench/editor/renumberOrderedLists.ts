import { EditorState, type StateCommand, type TransactionSpec } from '@codemirror/state';
import { canonicalNumber, nextNumber } from './listLines';

/** A number of an ordered item that must be rewritten. */
export interface NumberFix {
  from: number;
  to: number;
  insert: string;
}

const ITEM = /^([ \t]*)(\d+)([.)])(?:[ \t]|$)/;
const BLANK = /^[ \t]*$/;
const THEMATIC_BREAK = /^[ \t]*([-_*])(?:[ \t]*\1){2,}[ \t]*$/;

/**
 * One pass over the lines: consecutive items of the same indent and delimiter
 * count up from the first one's number. Blank lines and thematic breaks keep a
 * run going (so divider-separated items are one list); any other line ends it.
 * Only numbers that differ from the expected one are returned.
 */
export function renumberFixes(lines: Iterable<string>): NumberFix[] {
  const fixes: NumberFix[] = [];
  let run: { indent: string; delimiter: string; next: string } | null = null;
  let lineStart = 0;
  for (const line of lines) {
    const item = ITEM.exec(line);
    if (item) {
      const [, indent, digits, delimiter] = item;
      if (!run || run.indent !== indent || run.delimiter !== delimiter) {
        run = { indent, delimiter, next: canonicalNumber(digits) };
      }
      if (digits !== run.next) {
        const from = lineStart + indent.length;
        fixes.push({ from, to: from + digits.length, insert: run.next });
      }
      run.next = nextNumber(run.next);
    } else if (!BLANK.test(line) && !THEMATIC_BREAK.test(line)) {
      run = null;
    }
    lineStart += line.length + 1;
  }
  return fixes;
}

/**
 * Renumbers ordered lists in every transaction that changes the document. The
 * corrections join that transaction, so one undo takes back the edit and its
 * renumbering together.
 */
export const renumberOrderedLists = EditorState.transactionFilter.of((tr) => {
  if (!tr.docChanged) return tr;
  const fixes = renumberFixes(tr.newDoc.iterLines());
  return fixes.length ? [tr, { changes: fixes, sequential: true }] : tr;
});

/**
 * Undo and redo skip transaction filters; this wraps such a command so that
 * its transaction is renumbered too, still as one history event.
 */
export function withRenumbering(command: StateCommand): StateCommand {
  return ({ state, dispatch }) =>
    command({
      state,
      dispatch(tr) {
        const fixes = tr.docChanged ? renumberFixes(tr.newDoc.iterLines()) : [];
        if (!fixes.length) return dispatch(tr);
        const spec: TransactionSpec = { changes: fixes, sequential: true, filter: false };
        dispatch(state.update(tr, spec));
      },
    });
}
