import { ensureSyntaxTree } from '@codemirror/language';
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { describe, expect, it } from 'vitest';
import { DraftCompartments, draftExtensions } from './draftExtensions';
import { DEFAULT_LOOK } from './editorLook';
import { linkPasteSpec } from './linkPaste';

// "«" and "»" in `doc` mark the selection.
function paste(doc: string, pasted: string): string | null {
  const from = doc.indexOf('«');
  const to = doc.indexOf('»') - 1;
  const text = doc.replace('«', '').replace('»', '');
  const state = EditorState.create({
    doc: text,
    selection: { anchor: from, head: to },
    extensions: markdown({ base: markdownLanguage }),
  });
  ensureSyntaxTree(state, text.length, 1000);
  const spec = linkPasteSpec(state, pasted);
  return spec ? state.update(spec).state.doc.toString() : null;
}

describe('pasting a link over a selection', () => {
  it.each<[string, string, string, string]>([
    ['plain words', 'see «the docs» now', 'https://a.example/x', 'see [the docs](https://a.example/x) now'],
    ['a web address gets the secure scheme', '«here»', 'www.example.org', '[here](https://www.example.org)'],
    ['a mail link', '«write»', 'mailto:a@b.c', '[write](mailto:a@b.c)'],
    ['an xmpp link', '«chat»', 'xmpp:a@b.c', '[chat](xmpp:a@b.c)'],
    ['the text of an emphasis', 'a *«word»* c', 'http://x.y', 'a *[word](http://x.y)* c'],
    ['the text of a heading', '# «Title»', 'http://x.y', '# [Title](http://x.y)'],
    ['a whole item text', '1. «item»', 'http://x.y', '1. [item](http://x.y)'],
  ])('wraps %s', (_name, doc, pasted, expected) => {
    expect(paste(doc, pasted)).toBe(expected);
  });

  it.each<[string, string, string]>([
    ['no link pasted', 'a «b» c', 'just text'],
    ['a scheme not on the list', 'a «b» c', 'ftp://x.y'],
    ['inside inline code', 'a `«code»` c', 'http://x.y'],
    ['across inline code', 'a «b `code»` c', 'http://x.y'],
    ['inside a fenced block', '```\n«code»\n```', 'http://x.y'],
    ['inside indented code', 'p\n\n    «code»', 'http://x.y'],
    ['inside an HTML comment', 'a <!-- «note» --> c', 'http://x.y'],
    ['over an HTML tag', 'a «<b>x</b>» c', 'http://x.y'],
    ['over an escape', 'a «\\*b» c', 'http://x.y'],
    ['over an entity', 'a «&amp; b» c', 'http://x.y'],
    ['across the end of strong emphasis', 'a **«word** c»', 'http://x.y'],
    ['across the start of emphasis', '«a *wo»rd* c', 'http://x.y'],
    ['over emphasis marks', 'a «*word*» c', 'http://x.y'],
    ['over heading marks', '«# Ti»tle', 'http://x.y'],
    ['across two paragraphs', 'on«e\n\ntw»o', 'http://x.y'],
    ['inside a link', '[a «b»](http://u.v)', 'http://x.y'],
    ['over a bare URL', 'see «http://u.v» now', 'http://x.y'],
  ])('leaves the paste plain %s', (_name, doc, pasted) => {
    expect(paste(doc, pasted)).toBeNull();
  });
});

describe('the draft editor on paste', () => {
  function pasteInEditor(marked: string, pasted: string): string {
    const from = marked.indexOf('«');
    const to = marked.indexOf('»') - 1;
    const doc = marked.replace('«', '').replace('»', '');
    const view = new EditorView({
      parent: document.createElement('div'),
      state: EditorState.create({
        doc,
        selection: { anchor: from, head: to },
        extensions: draftExtensions(new DraftCompartments(), {
          look: DEFAULT_LOOK,
          access: {},
          enterBehavior: 'none',
          keyHandler: () => undefined,
          fontZoom: () => undefined,
        }),
      }),
    });
    ensureSyntaxTree(view.state, doc.length, 1000);
    const event = new Event('paste', { bubbles: true, cancelable: true });
    Object.defineProperty(event, 'clipboardData', { value: { getData: () => pasted, types: ['text/plain'] } });
    view.contentDOM.dispatchEvent(event);
    const result = view.state.doc.toString();
    view.destroy();
    return result;
  }

  it.each<[string, string, boolean]>([
    ['a `«code»` c', 'a `[code](http://x.y)` c', false],
    ['a «\\*b» c', 'a [\\*b](http://x.y) c', false],
    ['a «plain» c', 'a [plain](http://x.y) c', true],
  ])('%s becomes a link only over plain text', (marked, wrapped, wraps) => {
    expect(pasteInEditor(marked, 'http://x.y') === wrapped).toBe(wraps);
  });
});
