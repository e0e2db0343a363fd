import { defaultKeymap, historyKeymap, insertNewlineAndIndent, redo, redoSelection, undo, undoSelection } from '@codemirror/commands';
import { deleteMarkupBackward } from '@codemirror/lang-markdown';
import { EditorSelection, Facet, type StateCommand } from '@codemirror/state';
import { keymap, type KeyBinding } from '@codemirror/view';
import { isInsideCode } from './codeBlocks';
import { enterKeyEdit, type EnterBehavior } from './enterKeyEdit';
import { withRenumbering } from './renumberOrderedLists';

/** The host's Enter behaviour; the last provided value wins. */
export const enterBehavior = Facet.define<EnterBehavior, EnterBehavior>({
  combine: (values) => values[values.length - 1] ?? 'divider',
});

/**
 * Enter at an empty caret runs the configured edit; over a selection, a plain
 * newline; inside a code block, a plain line feed (code is never numbered).
 */
export const insertDraftNewline: StateCommand = ({ state, dispatch }) => {
  if (state.readOnly) return false;
  if (state.selection.ranges.some((range) => !range.empty)) return insertNewlineAndIndent({ state, dispatch });
  const behavior = state.facet(enterBehavior);
  const tr = state.update(
    state.changeByRange((range) => {
      const line = state.doc.lineAt(range.head);
      const edit = enterKeyEdit(line.text, range.head - line.from, isInsideCode(state, range.head) ? 'none' : behavior);
      return {
        changes: { from: line.from + edit.from, to: line.from + edit.to, insert: edit.insert },
        range: EditorSelection.cursor(line.from + edit.caret),
      };
    }),
    { scrollIntoView: true, userEvent: 'input' },
  );
  dispatch(tr);
  return true;
};

const renumbered = new Map<StateCommand, StateCommand>(
  [undo, redo, undoSelection, redoSelection].map((command) => [command, withRenumbering(command)]),
);

/**
 * Enter and Backspace first, then the standard editing and history bindings.
 * Tab is left to the page (focus moves on).
 */
export const draftKeymap: readonly KeyBinding[] = [
  { key: 'Enter', run: insertDraftNewline },
  { key: 'Backspace', run: deleteMarkupBackward },
  ...defaultKeymap,
  ...historyKeymap.map((binding) => {
    const run = binding.run && renumbered.get(binding.run as StateCommand);
    return run ? { ...binding, run: run as KeyBinding['run'] } : binding;
  }),
];

export const draftKeys = keymap.of(draftKeymap);
