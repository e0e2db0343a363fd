import { isolateHistory, redo, undo } from '@codemirror/commands';
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { EditorSelection, EditorState, type StateCommand, type TransactionSpec } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { caretMemory, rememberedCaret, resetCaretSpec, switchConversationSpec } from './caretMemory';
import { clearHistorySpecs, conversationHistory } from './conversationHistory';
import { enterBehavior, insertDraftNewline } from './draftKeymap';
import type { EnterBehavior } from './enterKeyEdit';
import { externalValueSpec } from './externalValue';
import { renumberOrderedLists, withRenumbering } from './renumberOrderedLists';

function create(doc: string, caret = doc.length, behavior: EnterBehavior = 'divider') {
  return EditorState.create({
    doc,
    selection: { anchor: caret },
    extensions: [conversationHistory(), renumberOrderedLists, caretMemory, enterBehavior.of(behavior)],
  });
}

// Each step is its own undo event, as edits far apart in time would be.
const apply = (state: EditorState, ...specs: TransactionSpec[]) =>
  specs.reduce((s, spec) => s.update(spec, { annotations: isolateHistory.of('full') }).state, state);

function run(state: EditorState, command: StateCommand): EditorState {
  let next = state;
  command({ state, dispatch: (tr) => (next = tr.state) });
  return next;
}

const type = (state: EditorState, text: string): TransactionSpec => ({
  changes: { from: state.selection.main.head, insert: text },
  userEvent: 'input.type',
});

describe('renumbering inside the editor', () => {
  it('joins the edit that caused it and is undone and redone with it', () => {
    let state = create('1. a\n2. b\n3. c', 0);
    // Deleting the first line leaves "2. b": the list keeps its first number.
    state = apply(state, { changes: { from: 0, to: 5 } });
    expect(state.doc.toString()).toBe('2. b\n3. c');
    // A new first item numbered 1 renumbers those after it in the same step.
    state = apply(state, { changes: { from: 0, insert: '1. z\n' } });
    expect(state.doc.toString()).toBe('1. z\n2. b\n3. c');
    state = apply(state, { changes: { from: 5, insert: '1. y\n' } });
    expect(state.doc.toString()).toBe('1. z\n2. y\n3. b\n4. c');
    state = run(state, withRenumbering(undo));
    expect(state.doc.toString()).toBe('1. z\n2. b\n3. c');
    state = run(state, withRenumbering(redo));
    expect(state.doc.toString()).toBe('1. z\n2. y\n3. b\n4. c');
  });

  it('renumbers the text that an undo brings back', () => {
    // The value arrived unrenumbered (created without a transaction); an edit
    // then fixes it, and undoing that edit must not bring back "1. 1." again.
    let state = create('1. a\n1. b');
    state = apply(state, type(state, '!'));
    expect(state.doc.toString()).toBe('1. a\n2. b!');
    state = run(state, withRenumbering(undo));
    expect(state.doc.toString()).toBe('1. a\n2. b');
  });

  it.each<[string, string, number, string, string]>([
    ['renumbers the whole run an edit falls in, items before the edit included', '1. a\n\n1. b\n---\n1. c', 3, '!', '1. !a\n\n2. b\n---\n3. c'],
    ['a paragraph bounds the run: a list beyond it is not read again', '1. a\n2. b\ntext\n1. x\n1. y', 4, '!', '1. a!\n2. b\ntext\n1. x\n1. y'],
    ['an item typed below a paragraph starts its own run', 'text\n5. a\n', 10, '1. b', 'text\n5. a\n6. b'],
  ])('%s', (_name, doc, at, insert, expected) => {
    const state = apply(create(doc, at), { changes: { from: at, insert } });
    expect(state.doc.toString()).toBe(expected);
  });

  it('Enter in divider mode numbers the new item and shifts the following ones', () => {
    let state = create('1. a\n---\n2. b', 4);
    state = run(state, insertDraftNewline);
    expect(state.doc.toString()).toBe('1. a\n---\n2. \n---\n3. b');
    expect(state.selection.main.head).toBe(12);
    state = run(state, withRenumbering(undo));
    expect(state.doc.toString()).toBe('1. a\n---\n2. b');
  });

  it('Enter over a selection replaces it by a line break that keeps the indent', () => {
    for (const behavior of ['none', 'divider', 'space'] as const) {
      let state = create('  1. abcdef', 0, behavior);
      state = apply(state, { selection: EditorSelection.range(7, 9) });
      state = run(state, insertDraftNewline);
      expect(state.doc.toString()).toBe('  1. ab\n  ef');
    }
  });
});

describe('code blocks in the Markdown editor', () => {
  const createMarkdown = (doc: string, caret = doc.length) =>
    EditorState.create({
      doc,
      selection: { anchor: caret },
      extensions: [markdown({ base: markdownLanguage }), renumberOrderedLists, enterBehavior.of('divider')],
    });

  it.each<[string, string, string]>([
    ['a back-tick fence', '```\n1. a\n1. b\n```', '```\n1. a\n1. b\n```'],
    ['a tilde fence', '~~~md\n1. a\n1. b\n~~~', '~~~md\n1. a\n1. b\n~~~'],
    ['an unclosed fence', '```\n1. a\n1. b', '```\n1. a\n1. b'],
    ['indented code after a paragraph', 'text\n\n    1. a\n    1. b', 'text\n\n    1. a\n    1. b'],
    ['a fence inside an item', '1. x\n   ```\n   1. a\n   1. b\n   ```\n1. y', '1. x\n   ```\n   1. a\n   1. b\n   ```\n1. y'],
    ['items around a fence count on', '1. x\n\n```\n1. a\n```\n\n1. y\n1. z', '1. x\n\n```\n1. a\n```\n\n1. y\n2. z'],
    ['an indented nested list is no code', '1. a\n\n    1. b\n    1. c', '1. a\n\n    1. b\n    2. c'],
  ])('pasting %s renumbers only outside the code', (_name, pasted, expected) => {
    const state = createMarkdown('').update({ changes: { from: 0, insert: pasted }, userEvent: 'input.paste' }).state;
    expect(state.doc.toString()).toBe(expected);
  });

  it.each<[string, string, string]>([
    ['inside a fence', '```\n1. a|\n```', '```\n1. a\n|\n```'],
    ['on the opening fence', '```js|\n```', '```js\n|\n```'],
    ['in indented code', 'text\n\n    1. a|', 'text\n\n    1. a\n|'],
    ['after the closing fence the list goes on', '```\nx\n```|', '```\nx\n```\n---\n1. |'],
  ])('Enter in divider mode %s', (_name, before, after) => {
    const caret = before.indexOf('|');
    const state = run(createMarkdown(before.replace('|', ''), caret), insertDraftNewline);
    const text = state.doc.toString();
    const head = state.selection.main.head;
    expect(text.slice(0, head) + '|' + text.slice(head)).toBe(after);
  });
});

describe('caret memory', () => {
  const visit = (state: EditorState, id: string) => apply(state, switchConversationSpec(state, id));

  it('restores the caret of a visited conversation and ignores external values', () => {
    let state = visit(create('alpha text'), 'a');
    state = apply(state, { selection: { anchor: 3 } });
    expect(rememberedCaret(state, 'a')).toBe(3);

    // Switching to b: its text arrives as an external value, then b becomes current.
    state = apply(state, externalValueSpec(state, 'bravo'));
    expect(rememberedCaret(state, 'a')).toBe(3);
    const leftByReplacement = state.selection.main.head;
    state = visit(state, 'b');
    // Never visited: the caret stays where the replacement left it.
    expect(state.selection.main.head).toBe(leftByReplacement);
    state = apply(state, type(state, '!'));
    const caretInB = state.selection.main.head;

    // Back to a: the caret returns where it was, within the (shorter) text.
    state = apply(state, externalValueSpec(state, 'alpha text'));
    state = visit(state, 'a');
    expect(state.selection.main.head).toBe(3);
    state = apply(state, externalValueSpec(state, 'al'));
    state = visit(state, 'b');
    expect(state.selection.main.head).toBe(Math.min(caretInB, 2));
  });

  it('an external value in the same conversation leaves the memory alone', () => {
    let state = visit(create('hello world'), 'a');
    state = apply(state, { selection: { anchor: 5 } });
    state = apply(state, externalValueSpec(state, 'hello world, again'));
    expect(rememberedCaret(state, 'a')).toBe(5);
  });

  it('the reset caret stands at the end of the first line', () => {
    const fresh = create('1. \n\n\n\n\n\n\n\n', 10);
    expect(apply(fresh, resetCaretSpec(fresh)).selection.main.head).toBe(3);
    const cleared = create('\n\n\n\n\n\n\n\n', 8);
    expect(apply(cleared, resetCaretSpec(cleared)).selection.main.head).toBe(0);
  });
});

describe('history across conversations', () => {
  it('undo never brings another conversation’s text into this one', () => {
    let state = create('draft of a');
    state = apply(state, type(state, ' typed'));
    state = apply(state, externalValueSpec(state, 'draft of b'), ...clearHistorySpecs());
    state = run(state, undo);
    expect(state.doc.toString()).toBe('draft of b');
    // A new history starts: edits in b undo as usual.
    state = apply(state, type(state, '!'));
    state = run(state, undo);
    expect(state.doc.toString()).toBe('draft of b');
  });
});
