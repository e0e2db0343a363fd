import { ensureSyntaxTree, syntaxTree } from '@codemirror/language';
import type { EditorState } from '@codemirror/state';

/** Where a fenced or indented code block lies in the document. */
export interface CodeRange {
  from: number;
  to: number;
}

const CODE_BLOCK = new Set(['FencedCode', 'CodeBlock']);
// Drafts are small: a full parse normally finishes well inside this budget.
const PARSE_BUDGET_MS = 50;

/**
 * The code blocks of the parsed document, in document order. Without a
 * Markdown language (or while a very long document is still being parsed)
 * the part not yet parsed holds no code blocks.
 */
export function codeBlockRanges(state: EditorState): CodeRange[] {
  const tree = ensureSyntaxTree(state, state.doc.length, PARSE_BUDGET_MS) ?? syntaxTree(state);
  const ranges: CodeRange[] = [];
  tree.iterate({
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
  return codeBlockRanges(state).some((block) => {
    if (pos <= block.from || pos > block.to) return false;
    const closingLine = line.to === block.to && line.from > block.from && CLOSING_FENCE.test(line.text);
    return !closingLine;
  });
}
