import { ensureSyntaxTree } from '@codemirror/language';
import { EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { afterEach, describe, expect, it } from 'vitest';
import { loadMarkdownWithHtml, markdownMode } from './markdownMode';

const views: EditorView[] = [];
afterEach(() => views.splice(0).forEach((view) => view.destroy()));

function editor(doc: string): EditorView {
  const state = EditorState.create({ doc, selection: { anchor: doc.length }, extensions: markdownMode() });
  const view = new EditorView({ state, parent: document.body });
  views.push(view);
  return view;
}

/** The innermost node at `pos`, inside HTML parsed within the Markdown too. */
const nodeAt = (state: EditorState, pos: number) => ensureSyntaxTree(state, state.doc.length, 1000)!.resolveInner(pos, 1).name;

/** Types `text` at the caret as the keyboard does: through the editor's input handlers first. */
function type(view: EditorView, text: string) {
  const { from, to } = view.state.selection.main;
  const insert = () => view.state.update({ changes: { from, to, insert: text }, selection: { anchor: from + text.length } });
  const handled = view.state.facet(EditorView.inputHandler).some((handler) => handler(view, from, to, text, insert));
  if (!handled) view.dispatch(insert());
}

describe('the Markdown mode of the draft editor', () => {
  it('parses HTML inside Markdown once the HTML mode has loaded, and closes a typed tag', async () => {
    const view = editor('**bold**\n\n<div class="x">\n<span');
    expect(nodeAt(view.state, 11)).toBe('HTMLBlock');
    await loadMarkdownWithHtml();
    await expect.poll(() => nodeAt(view.state, 11)).toBe('TagName');
    // Markdown itself is parsed as before.
    expect(nodeAt(view.state, 0)).toBe('EmphasisMark');

    type(view, '>');
    expect(view.state.doc.toString()).toContain('<span></span>');
  });

  it('starts later editors with HTML inside at once', async () => {
    await loadMarkdownWithHtml();
    expect(nodeAt(editor('<b>x</b>\n').state, 1)).toBe('TagName');
  });
});
