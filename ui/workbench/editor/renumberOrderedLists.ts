import { EditorState, type StateCommand, type Transaction, type TransactionSpec } from '@codemirror/state';
import { codeBlockRanges, type CodeRange } from './codeBlocks';

/** A number of an ordered item that must be rewritten. */
export interface NumberFix {
  from: number;
  to: number;
  insert: string;
}

const SPACE = 32;
const TAB = 9;
const ZERO = 48;
const NINE = 57;
const DOT = 46;
const PAREN = 41;
const isSpace = (c: number) => c === SPACE || c === TAB;
const isDigit = (c: number) => c >= ZERO && c <= NINE;

/** Three or more of the same "-", "_" or "*" from `at` on, with only spaces or tabs between. */
function isThematicBreak(line: string, at: number): boolean {
  const mark = line.charCodeAt(at);
  if (mark !== 45 && mark !== 95 && mark !== 42) return false;
  let count = 0;
  for (let i = at; i < line.length; i++) {
    const c = line.charCodeAt(i);
    if (c === mark) count++;
    else if (!isSpace(c)) return false;
  }
  return count >= 3;
}

/** Where the digits of an ordered item's number starting at `at` end, or -1 when the line is no item. */
function itemNumberEnd(line: string, at: number): number {
  if (!isDigit(line.charCodeAt(at))) return -1;
  let end = at + 1;
  while (end < line.length && isDigit(line.charCodeAt(end))) end++;
  const delimiter = line.charCodeAt(end);
  const after = line.charCodeAt(end + 1);
  return (delimiter === DOT || delimiter === PAREN) && (end + 1 === line.length || isSpace(after)) ? end : -1;
}

/** Whether a run of items goes on over this line: a blank line, a thematic break or an item. */
function continuesRun(line: string): boolean {
  let at = 0;
  while (at < line.length && isSpace(line.charCodeAt(at))) at++;
  return at === line.length || isThematicBreak(line, at) || itemNumberEnd(line, at) !== -1;
}

// Numbers up to 15 digits are counted as floats (exact there), longer ones as bigints.
type ItemNumber = number | bigint;
const parseNumber = (digits: string): ItemNumber => (digits.length <= 15 ? Number(digits) : BigInt(digits));
const successor = (n: ItemNumber): ItemNumber =>
  typeof n === 'bigint' ? n + 1n : n + 1 <= Number.MAX_SAFE_INTEGER ? n + 1 : BigInt(n) + 1n;

/**
 * One pass over the lines: consecutive items of the same indent and delimiter
 * count up from the first one's number. Blank lines and thematic breaks keep a
 * run going (so divider-separated items are one list); any other line ends it,
 * and so does a line of a code block (`codeBlocks`, in document order), which
 * is never rewritten. Only numbers that differ from the expected one are returned. This runs on
 * every keystroke, so lines are read by character code rather than by regex. `start` is
 * the document offset of the first line.
 */
export function renumberFixes(lines: Iterable<string>, codeBlocks: readonly CodeRange[] = [], start = 0): NumberFix[] {
  const fixes: NumberFix[] = [];
  let run: { indent: string; delimiter: number; next: ItemNumber } | null = null;
  let lineStart = start;
  let block = 0;
  for (const line of lines) {
    let at = 0;
    while (at < line.length && isSpace(line.charCodeAt(at))) at++;
    const first = line.charCodeAt(at);
    // A line is code when a block covers its first visible character.
    while (block < codeBlocks.length && codeBlocks[block].to <= lineStart + at) block++;
    const inCode = block < codeBlocks.length && codeBlocks[block].from <= lineStart + at && at < line.length;
    if (inCode) {
      run = null;
    } else if (at === line.length) {
      // blank: the run goes on
    } else if (isDigit(first)) {
      const end = itemNumberEnd(line, at);
      if (end !== -1) {
        const indent = line.slice(0, at);
        const digits = line.slice(at, end);
        const delimiter = line.charCodeAt(end);
        if (!run || run.indent !== indent || run.delimiter !== delimiter) {
          run = { indent, delimiter, next: parseNumber(digits) };
        }
        const expected = String(run.next);
        if (digits !== expected) fixes.push({ from: lineStart + at, to: lineStart + end, insert: expected });
        run.next = successor(run.next);
      } else {
        run = null;
      }
    } else if (!isThematicBreak(line, at)) {
      run = null;
    }
    lineStart += line.length + 1;
  }
  return fixes;
}

/**
 * The lines (first and last number) a change can renumber: the changed lines
 * and every run of items they touch. A line that ends a run bounds it, so
 * lists elsewhere in a long draft are not read again on each keystroke.
 */
export function touchedRuns(tr: Transaction): { first: number; last: number } | null {
  let from = Infinity;
  let to = -Infinity;
  tr.changes.iterChangedRanges((_fromA, _toA, fromB, toB) => {
    from = Math.min(from, fromB);
    to = Math.max(to, toB);
  });
  if (from > to) return null;
  const doc = tr.newDoc;
  let first = doc.lineAt(from).number;
  let last = doc.lineAt(to).number;
  while (first > 1 && continuesRun(doc.line(first - 1).text)) first--;
  while (last < doc.lines && continuesRun(doc.line(last + 1).text)) last++;
  return { first, last };
}

/** The number corrections a document change calls for, in the new document. */
function fixesFor(tr: Transaction): NumberFix[] {
  const lines = tr.docChanged ? touchedRuns(tr) : null;
  if (!lines) return [];
  const from = tr.newDoc.line(lines.first).from;
  const to = tr.newDoc.line(lines.last).to;
  const codeBlocks = codeBlockRanges(tr.state, from, to);
  return renumberFixes(tr.newDoc.iterLines(lines.first, lines.last + 1), codeBlocks, from);
}

/**
 * Renumbers ordered lists in every transaction that changes the document. The
 * corrections join that transaction, so one undo takes back the edit and its
 * renumbering together.
 */
export const renumberOrderedLists = EditorState.transactionFilter.of((tr) => {
  const fixes = fixesFor(tr);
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
        const fixes = fixesFor(tr);
        if (!fixes.length) return dispatch(tr);
        const spec: TransactionSpec = { changes: fixes, sequential: true, filter: false };
        dispatch(state.update(tr, spec));
      },
    });
}
