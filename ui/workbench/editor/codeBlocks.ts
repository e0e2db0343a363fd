import { ensureSyntaxTree, syntaxTree } from '@codemirror/language';
import type { EditorState } from '@codemirror/state';

/** Where a fenced or indented code block lies in the document. */
export interface CodeRange {
  from: number;
  to: number;
}

const CODE_BLOCK = new Set(['FencedCode', 'CodeBlock']);
// A draft of ordinary length is parsed up to where it is needed well inside this budget.
const PARSE_BUDGET_MS = 50;
// Past this many characters the parse is left to run in the background and the
// part parsed so far is used (it always holds the part in view, where the typing
// is): forcing it on every keystroke would cost the budget each time.
const LONG_DRAFT = 100_000;
const LONG_DRAFT_BUDGET_MS = 2;

/**
 * The code blocks of the parsed document that overlap `from`–`to` (the whole
 * document by default), in document order. Without a Markdown language (or
 * while a very long document is still being parsed) the part not yet parsed
 * holds no code blocks.
 */
export function codeBlockRanges(state: EditorState, from = 0, to = state.doc.length): CodeRange[] {
  const budget = to > LONG_DRAFT ? LONG_DRAFT_BUDGET_MS : PARSE_BUDGET_MS;
  const tree = ensureSyntaxTree(state, to, budget) ?? syntaxTree(state);
  const ranges: CodeRange[] = [];
  tree.iterate({
    from,
    to,
    enter(node) {
      if (!CODE_BLOCK.has(node.name)) return undefined;
      ranges.push({ from: node.from, to: node.to });
      return false;
    },
  });
  return ranges;
}

const CLOSING_FENCE = /^[\s>]*(`{3,}|~{3,})\s*$/;

/**
 * Whether the caret at `pos` writes code: inside a code block, its opening
 * fence line included, but not on its closing fence (the block ends there).
 */
export function isInsideCode(state: EditorState, pos: number): boolean {
  const line = state.doc.lineAt(pos);
  return codeBlockRanges(state, pos, pos).some((block) => {
    if (pos <= block.from || pos > block.to) return false;
    const closingLine = line.to === block.to && line.from > block.from && CLOSING_FENCE.test(line.text);
    return !closingLine;
  });
}
