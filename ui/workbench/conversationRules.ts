// Pure rules of the conversation actions: which conversation opens, how drafts
// survive a reload, and how the list is regrouped across the focus line.

import { isAboveLine } from '../store';

export interface ConversationShape {
  id: string;
  aboveLine: boolean;
  order: number;
  archived?: boolean;
  draft?: string;
}

export type DraftMap = Readonly<Record<string, string>>;

export const ORDER_STEP = 1000;
/** Eight line breaks that keep the caret away from the bottom edge of the editor. */
export const BOTTOM_PAD = '\n'.repeat(8);

export function initialDraft(startWithOrderedList: boolean, bottomPadNewlines: boolean): string {
  return (startWithOrderedList ? '1. ' : '') + (bottomPadNewlines ? BOTTOM_PAD : '');
}

export function isOpenConversation(list: readonly ConversationShape[], id: string | null): boolean {
  if (id === null) return false;
  const found = list.find((c) => c.id === id);
  return found !== undefined && !found.archived;
}

export function firstOpenConversationId(list: readonly ConversationShape[]): string | null {
  return list.find((c) => !c.archived)?.id ?? null;
}

/**
 * The conversation a load opens: the previous choice while it is still open
 * (only a reload of the same database has one), else the topmost open one.
 */
export function conversationToOpen(
  list: readonly ConversationShape[],
  previousChoice: string | null,
): string | null {
  return isOpenConversation(list, previousChoice) ? previousChoice : firstOpenConversationId(list);
}

export interface DraftState {
  activeId: string | null;
  draft: string;
  drafts: DraftMap;
}

/**
 * Drafts for a freshly read list. The active conversation keeps the editor text;
 * a conversation edited while the caller waited (its entry moved away from the
 * snapshot) or with an unwritten save keeps its in-memory entry; every other
 * one takes the stored draft. Conversations no longer listed drop out.
 */
export function rebuildDrafts(
  fresh: readonly ConversationShape[],
  state: DraftState,
  snapshot: DraftMap,
  pendingMarks: ReadonlySet<string> | ReadonlyMap<string, unknown> | undefined,
): Record<string, string> {
  const out: Record<string, string> = {};
  for (const c of fresh) {
    if (c.id === state.activeId) {
      out[c.id] = state.draft;
    } else if (state.drafts[c.id] !== snapshot[c.id] || pendingMarks?.has(c.id)) {
      out[c.id] = state.drafts[c.id] ?? c.draft ?? '';
    } else {
      out[c.id] = c.draft ?? '';
    }
  }
  return out;
}

const rankOf = (c: ConversationShape) => (isAboveLine(c) ? 0 : 1);

/** The order a read of the database gives: above the line first, then by order, then by id. */
function inListOrder<C extends ConversationShape>(list: C[]): C[] {
  return list.sort((a, b) => rankOf(a) - rankOf(b) || a.order - b.order || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
}

/** The list with one record replaced, added, or (given none) removed, in read order. */
export function withConversation<C extends ConversationShape>(list: readonly C[], id: string, record: C | undefined): C[] {
  const next = list.filter((c) => c.id !== id);
  if (record) next.push(record);
  return inListOrder(next);
}

export interface Grouping {
  above: string[];
  below: string[];
}

/** Ids of the open conversations, split at the focus line, in list order. */
export function groupOpenConversations(list: readonly ConversationShape[]): Grouping {
  const open = list.filter((c) => !c.archived);
  return {
    above: open.filter(isAboveLine).map((c) => c.id),
    below: open.filter((c) => !isAboveLine(c)).map((c) => c.id),
  };
}

/**
 * One step up or down; next to the focus line the step crosses it instead of
 * swapping. Null when the row cannot move (top row up, bottom row down, unknown id).
 */
export function planMove(
  list: readonly ConversationShape[],
  id: string,
  direction: 'up' | 'down',
): Grouping | null {
  const { above, below } = groupOpenConversations(list);
  const ids = [...above, ...below];
  const a = above.length;
  const p = ids.indexOf(id);
  if (p < 0) return null;
  let split = a;
  if (direction === 'up') {
    if (p === a) split = a + 1;
    else if (p === 0) return null;
    else [ids[p - 1], ids[p]] = [ids[p], ids[p - 1]];
  } else {
    if (p === a - 1) split = a - 1;
    else if (p === ids.length - 1) return null;
    else [ids[p], ids[p + 1]] = [ids[p + 1], ids[p]];
  }
  return { above: ids.slice(0, split), below: ids.slice(split) };
}

/**
 * Keeps only ids of open conversations known to the list, so the store and the
 * database receive the same grouping.
 */
export function knownOpenGrouping(list: readonly ConversationShape[], grouping: Grouping): Grouping {
  const open = new Set(list.filter((c) => !c.archived).map((c) => c.id));
  const seen = new Set<string>();
  const keep = (id: string) => {
    if (!open.has(id) || seen.has(id)) return false;
    seen.add(id);
    return true;
  };
  return { above: grouping.above.filter(keep), below: grouping.below.filter(keep) };
}

/** The list after regrouping: renumbered open rows first, archived ones unchanged after them. */
export function applyGrouping<C extends ConversationShape>(list: readonly C[], grouping: Grouping): C[] {
  const byId = new Map(list.map((c) => [c.id, c]));
  const regrouped: C[] = [];
  grouping.above.forEach((id, i) => {
    const c = byId.get(id);
    if (c) regrouped.push({ ...c, aboveLine: true, order: (i + 1) * ORDER_STEP });
  });
  grouping.below.forEach((id, j) => {
    const c = byId.get(id);
    if (c) regrouped.push({ ...c, aboveLine: false, order: (grouping.above.length + j + 1) * ORDER_STEP });
  });
  return [...regrouped, ...list.filter((c) => c.archived)];
}
