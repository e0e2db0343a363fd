import { ensureSyntaxTree } from '@codemirror/language';
import { EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { afterEach, describe, expect, it, vi } from 'vitest';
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

describe('loading the HTML mode', () => {
  /** A page of its own: the editor library and the mode loaded afresh, nothing asked for yet. */
  async function freshPage() {
    vi.resetModules();
    const [{ EditorState: State }, { EditorView: View }, mode] = await Promise.all([
      import('@codemirror/state'),
      import('@codemirror/view'),
      import('./markdownMode'),
    ]);
    const open = (doc: string) => {
      const view = new View({ state: State.create({ doc, extensions: mode.markdownMode() }), parent: document.body });
      views.push(view as unknown as EditorView);
      return view;
    };
    return { open, requested: mode.markdownWithHtmlRequested };
  }
  const frames = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 20)));

  it.each([
    { name: 'a draft with a tag, at once', doc: 'x\n\n<div>', edit: null, asked: true },
    { name: 'a draft with a comment, at once', doc: 'x <!-- y -->', edit: null, asked: true },
    { name: 'plain Markdown with a lone "<": not yet', doc: '**x** a < b\n\n1 <2', edit: null, asked: false },
    { name: 'a tag typed into plain Markdown', doc: '**x**', edit: { from: 5, insert: '<b' }, asked: true },
    { name: 'a "<" typed before a letter', doc: 'x b', edit: { from: 2, insert: '<' }, asked: true },
    { name: 'a letter typed after a "<"', doc: 'x <', edit: { from: 3, insert: 'p' }, asked: true },
    { name: 'a space removed between "<" and a letter', doc: 'a < b', edit: { from: 3, to: 4, insert: '' }, asked: true },
    { name: 'plain text typed', doc: '**x**', edit: { from: 5, insert: ' a < 1' }, asked: false },
  ])('$name', async ({ doc, edit, asked }) => {
    const page = await freshPage();
    const view = page.open(doc);
    if (edit) view.dispatch({ changes: edit });
    await frames();
    expect(page.requested()).toBe(asked);
  });

  it('is asked for once the editor is focused, before anything is typed', async () => {
    const page = await freshPage();
    const view = page.open('plain');
    await frames();
    expect(page.requested()).toBe(false);
    view.focus();
    await expect.poll(() => page.requested()).toBe(true);
  });
});
