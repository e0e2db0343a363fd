import { syntaxTree } from '@codemirror/language';
import type { EditorState, TransactionSpec } from '@codemirror/state';
import { EditorView } from '@codemirror/view';

const LINK_START = /^(https?:\/\/|mailto:|xmpp:|www\.)/;
// Nodes a link may not hold or cut through: code, HTML, links, images, URLs,
// comments, escapes, entities and every kind of mark.
const NOT_PLAIN = /Code|HTML|Link|Image|URL|Comment|Escape|Entity|Mark|Delimiter|ProcessingInstruction/;

/**
 * The edit that turns the selection into a Markdown link to `pasted`, or null
 * when the paste stays plain: nothing selected, no link pasted, or a selection
 * that is not plain text (it touches one of the nodes above, or starts or ends
 * inside an element that it does not wholly hold, such as emphasis or a heading).
 */
export function linkPasteSpec(state: EditorState, pasted: string): TransactionSpec | null {
  const { from, to } = state.selection.main;
  if (from === to || !LINK_START.test(pasted)) return null;
  const url = pasted.startsWith('www.') ? `https://${pasted}` : pasted;
  let plain = true;
  syntaxTree(state).iterate({
    from,
    to,
    enter(node) {
      if (!plain) return false;
      const overlaps = node.from < to && node.to > from;
      if (!overlaps) return undefined;
      const holdsSelection = node.from <= from && node.to >= to;
      const insideSelection = node.from >= from && node.to <= to;
      if (NOT_PLAIN.test(node.name) || (!holdsSelection && !insideSelection)) plain = false;
      return undefined;
    },
  });
  if (!plain) return null;
  return {
    changes: [
      { from, insert: '[' },
      { from: to, insert: `](${url})` },
    ],
    userEvent: 'input.paste',
    scrollIntoView: true,
  };
}

/** Pasting a link over plain selected text makes that text the link's label. */
export const linkPaste = EditorView.domEventHandlers({
  paste(event, view) {
    const spec = linkPasteSpec(view.state, event.clipboardData?.getData('text/plain') ?? '');
    if (!spec) return false;
    view.dispatch(spec);
    event.preventDefault();
    return true;
  },
});
