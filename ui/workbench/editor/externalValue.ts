import { Annotation, type EditorState, type TransactionSpec } from '@codemirror/state';

/** Marks a transaction that puts the host's value into the editor. */
export const externalChange = Annotation.define<true>();

/** Replaces the whole text by the host's value, as one external change. */
export function externalValueSpec(state: EditorState, value: string): TransactionSpec {
  return {
    changes: { from: 0, to: state.doc.length, insert: value },
    annotations: externalChange.of(true),
  };
}
