import { syntaxTree } from '@codemirror/language';
import type { EditorState, Range } from '@codemirror/state';
import {
  Decoration,
  EditorView,
  ViewPlugin,
  WidgetType,
  type DecorationSet,
  type ViewUpdate,
} from '@codemirror/view';
import type { SyntaxNodeRef } from '@lezer/common';
import { MARKDOWN_COLOR, palette } from './palette';

class BulletWidget extends WidgetType {
  eq() {
    return true;
  }
  toDOM() {
    const span = document.createElement('span');
    span.className = 'cm-md-bullet';
    span.textContent = '•';
    return span;
  }
}

class RuleWidget extends WidgetType {
  eq() {
    return true;
  }
  toDOM() {
    const span = document.createElement('span');
    span.className = 'cm-md-rule';
    return span;
  }
}

const hidden = Decoration.replace({});
const bullet = Decoration.replace({ widget: new BulletWidget() });
const rule = Decoration.replace({ widget: new RuleWidget() });
const quoteLine = Decoration.line({ class: 'cm-md-quote' });
const codeLine = Decoration.line({ class: 'cm-md-codeblock' });

/** Line numbers, first to last, of every selection range. */
function activeLineSpans(state: EditorState): [number, number][] {
  return state.selection.ranges.map((range) => [
    state.doc.lineAt(range.from).number,
    state.doc.lineAt(range.to).number,
  ]);
}

/**
 * Decorations for the visible text: Markdown marks are hidden or replaced,
 * except those of elements that start on (or marks that sit on) a line with a
 * selection, so the line being edited shows its raw Markdown.
 */
export function previewDecorations(state: EditorState, visible: readonly { from: number; to: number }[]): DecorationSet {
  const { doc } = state;
  const spans = activeLineSpans(state);
  const onActiveLine = (pos: number) => {
    const n = doc.lineAt(pos).number;
    return spans.some(([first, last]) => n >= first && n <= last);
  };
  const shownRaw = (mark: SyntaxNodeRef) =>
    onActiveLine(mark.from) || onActiveLine(mark.node.parent?.from ?? mark.from);
  const decorations: Range<Decoration>[] = [];

  // Plugin decorations may not replace line breaks; such ranges stay visible.
  const hide = (from: number, to: number, decoration = hidden) => {
    if (from < to && doc.lineAt(from).to >= to) decorations.push(decoration.range(from, to));
  };
  const withSpaceAfter = (to: number) => (doc.sliceString(to, to + 1) === ' ' ? to + 1 : to);

  for (const { from, to } of visible) {
    const styleLines = (node: SyntaxNodeRef, decoration: Decoration) => {
      const end = Math.min(node.to, to);
      for (let pos = Math.max(node.from, from); pos <= end; ) {
        const line = doc.lineAt(pos);
        decorations.push(decoration.range(line.from));
        pos = line.to + 1;
      }
    };
    // Marks are handled in the visible range they start in, so none is added twice.
    const startsHere = (node: SyntaxNodeRef) => node.from >= from && node.from < to;

    syntaxTree(state).iterate({
      from,
      to,
      enter(node) {
        switch (node.name) {
          case 'Blockquote':
            styleLines(node, quoteLine);
            return;
          case 'FencedCode':
            styleLines(node, codeLine);
            return;
          case 'HeaderMark':
          case 'QuoteMark':
            if (startsHere(node) && !shownRaw(node)) hide(node.from, withSpaceAfter(node.to));
            return;
          case 'EmphasisMark':
          case 'CodeMark':
          case 'CodeInfo':
            if (startsHere(node) && !shownRaw(node)) hide(node.from, node.to);
            return;
          case 'HorizontalRule':
            if (startsHere(node) && !onActiveLine(node.from)) hide(node.from, node.to, rule);
            return false;
          case 'ListMark':
            if (startsHere(node) && node.node.parent?.parent?.name === 'BulletList' && !shownRaw(node)) {
              hide(node.from, node.to, bullet);
            }
            return;
          case 'Link':
            if (startsHere(node)) hideLinkTarget(node);
            return false;
        }
      },
    });
  }

  function hideLinkTarget(link: SyntaxNodeRef) {
    if (onActiveLine(link.from)) return;
    let open = link.node.firstChild;
    while (open && !(open.name === 'LinkMark' && doc.sliceString(open.from, open.to) === '(')) {
      open = open.nextSibling;
    }
    if (open && !onActiveLine(open.from)) hide(open.from, link.to);
  }

  return Decoration.set(decorations, true);
}

const previewPlugin = ViewPlugin.fromClass(
  class {
    decorations: DecorationSet;
    constructor(view: EditorView) {
      this.decorations = previewDecorations(view.state, view.visibleRanges);
    }
    update(update: ViewUpdate) {
      if (
        update.docChanged ||
        update.selectionSet ||
        update.viewportChanged ||
        syntaxTree(update.startState) !== syntaxTree(update.state)
      ) {
        this.decorations = previewDecorations(update.state, update.view.visibleRanges);
      }
    }
  },
  { decorations: (plugin) => plugin.decorations },
);

const previewTheme = EditorView.theme({
  '.cm-md-quote': {
    borderLeft: `3px solid ${MARKDOWN_COLOR}`,
    paddingLeft: '0.6em',
    color: palette.softText,
  },
  '.cm-md-codeblock': { backgroundColor: palette.surface },
  '.cm-md-bullet': { color: MARKDOWN_COLOR },
  '.cm-md-rule': {
    display: 'inline-block',
    width: '100%',
    height: '1px',
    verticalAlign: 'middle',
    backgroundColor: palette.strongBorder,
  },
});

/** Hides Markdown marks away from the caret and draws quotes, code blocks, bullets and rules. */
export const livePreview = [previewPlugin, previewTheme];
