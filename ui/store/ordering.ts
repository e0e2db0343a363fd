// Ordering, sorting and deletion markers shared by the repositories.
import { currentDatabase, type CorpusDatabase } from './database';
import type { Conversation, ParkedItem, TombstoneCollection } from './types';

export const ORDER_STEP = 1000;

/** The largest order, or 0 when there is none above 0. */
export function largestOrder(records: readonly { order: number }[]): number {
  let largest = 0;
  for (const record of records) {
    if (Number.isFinite(record.order) && record.order > largest) largest = record.order;
  }
  return largest;
}

/** New records go one step past the largest order. */
export function nextOrder(records: readonly { order: number }[]): number {
  return largestOrder(records) + ORDER_STEP;
}

/** The order of the i-th (from 0) id of a reorder. */
export function orderAt(index: number): number {
  return (index + 1) * ORDER_STEP;
}

const byOrder = (a: { order: number }, b: { order: number }) => a.order - b.order;

// Array sorting is stable, so equal orders keep the store's order, which is by id.
export function sortByOrder<T extends { order: number }>(records: T[]): T[] {
  return records.sort(byOrder);
}

/** A conversation without the flag (from an older device or a hand-made file) counts as above the line. */
export function isAboveLine(conversation: { aboveLine?: boolean }): boolean {
  return conversation.aboveLine !== false;
}

export function sortConversations(records: Conversation[]): Conversation[] {
  const rank = (c: Conversation) => (isAboveLine(c) ? 0 : 1);
  return records.sort((a, b) => rank(a) - rank(b) || byOrder(a, b));
}

export function sortParkedItems(records: ParkedItem[]): ParkedItem[] {
  const rank = (p: ParkedItem) => (p.pinned ? 0 : 1);
  return records.sort((a, b) => rank(a) - rank(b) || byOrder(a, b));
}

/** Marks a deletion for sync; call inside a transaction that includes the tombstones. */
export function writeTombstone(
  collection: TombstoneCollection,
  id: string,
  db: CorpusDatabase = currentDatabase(),
  now: number = Date.now(),
): Promise<string> {
  return db.tombstones.put({ key: `${collection}:${id}`, collection, id, updatedAt: now });
}
