import { StateEffect, StateField, type EditorState, type TransactionSpec } from '@codemirror/state';
import { externalChange } from './externalValue';

interface CaretMemory {
  conversationId: string | null;
  positions: ReadonlyMap<string, number>;
}

const setConversation = StateEffect.define<string | null>();

/**
 * The caret position last seen in each conversation. Every change of text or
 * selection made in the editor is remembered; external changes are not, so a
 * replaced value never moves a conversation's caret.
 */
export const caretMemory = StateField.define<CaretMemory>({
  create: () => ({ conversationId: null, positions: new Map() }),
  update(memory, tr) {
    for (const effect of tr.effects) {
      if (effect.is(setConversation)) memory = { ...memory, conversationId: effect.value };
    }
    const id = memory.conversationId;
    if (id === null || !(tr.docChanged || tr.selection) || tr.annotation(externalChange)) return memory;
    const head = tr.state.selection.main.head;
    if (memory.positions.get(id) === head) return memory;
    return { conversationId: id, positions: new Map(memory.positions).set(id, head) };
  },
});

export function rememberedCaret(state: EditorState, conversationId: string): number | undefined {
  return state.field(caretMemory).positions.get(conversationId);
}

/**
 * Makes `conversationId` the current conversation and, when a caret was
 * remembered for it, puts the caret back there (within the text).
 */
export function switchConversationSpec(state: EditorState, conversationId: string | null): TransactionSpec {
  const effects = setConversation.of(conversationId);
  const stored = conversationId === null ? undefined : rememberedCaret(state, conversationId);
  if (stored === undefined) return { effects };
  return { effects, selection: { anchor: Math.min(stored, state.doc.length) }, scrollIntoView: true };
}

/** The caret at the end of the first line, where a freshly reset draft is continued. */
export function resetCaretSpec(state: EditorState): TransactionSpec {
  return { selection: { anchor: state.doc.line(1).to }, scrollIntoView: true };
}
