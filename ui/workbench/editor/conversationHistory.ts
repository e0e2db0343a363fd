import { history } from '@codemirror/commands';
import { Compartment, type Extension, type TransactionSpec } from '@codemirror/state';

const historyCompartment = new Compartment();

/** Undo history, kept in a compartment so it can be started afresh. */
export function conversationHistory(): Extension {
  return historyCompartment.of(history());
}

/**
 * Two transactions that drop the undo history and start a new one. Used when
 * the conversation changes: undoing past that point would write the previous
 * conversation's text into this conversation's draft.
 */
export function clearHistorySpecs(): TransactionSpec[] {
  return [{ effects: historyCompartment.reconfigure([]) }, { effects: historyCompartment.reconfigure(history()) }];
}
