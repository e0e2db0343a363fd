import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { ensureSyntaxTree } from '@codemirror/language';
import { EditorState } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { previewDecorations } from './livePreview';

/**
 * The text as the preview draws it, "|" marking the caret in the input: hidden
 * marks vanish, a bullet shows as "•", a rule as "───"; styled lines get a
 * prefix ("Q:" quote, "C:" code block).
 */
function preview(doc: string): string {
  const caret = doc.indexOf('|');
  const text = doc.slice(0, caret) + doc.slice(caret + 1);
  const state = EditorState.create({ doc: text, selection: { anchor: caret }, extensions: markdown({ base: markdownLanguage }) });
  ensureSyntaxTree(state, state.doc.length, 5000);
  const decorations = previewDecorations(state, [{ from: 0, to: text.length }]);
  const lineStyles = new Map<number, string>();
  let out = '';
  let pos = 0;
  decorations.between(0, text.length, (from, to, decoration) => {
    const spec = decoration.spec as { class?: string; widget?: { toDOM(): HTMLElement } };
    if (from === to && spec.class) {
      lineStyles.set(state.doc.lineAt(from).number, spec.class === 'cm-md-quote' ? 'Q:' : 'C:');
      return;
    }
    out += text.slice(pos, from);
    const widget = spec.widget?.toDOM();
    out += widget ? (widget.className === 'cm-md-rule' ? '───' : (widget.textContent ?? '')) : '';
    pos = to;
  });
  out += text.slice(pos);
  return out
    .split('\n')
    .map((line, i) => (lineStyles.get(i + 1) ?? '') + line)
    .join('\n');
}

describe('previewDecorations', () => {
  it.each([
    ['heading marks and their space', '# Title\n|', 'Title\n'],
    ['the caret line stays raw', '# Ti|tle\n**b**', '# Title\nb'],
    ['emphasis and inline code marks', '|\n*em* **strong** `code`', '\nem strong code'],
    ['a bullet becomes "•", an ordered number stays', '|\n- one\n2. two', '\n• one\n2. two'],
    ['a rule is drawn as a line', '|\n\n---\n', '\n\n───\n'],
    ['a paragraph with "---" under it is a heading', 'Fix it\n---\n|', 'Fix it\n\n'],
    ['link target hidden, nothing inside decorated', '|\n[*a*](https://x.y "t") end', '\n[*a*] end'],
    ['quote lines carry the style on the caret line too', '> one\n> t|wo', 'Q:one\nQ:> two'],
    ['code block lines keep their text, fences hidden', '|\n```js\nlet a;\n```', '\nC:\nC:let a;\nC:'],
  ])('%s', (_name, doc, shown) => {
    expect(preview(doc)).toBe(shown);
  });
});
