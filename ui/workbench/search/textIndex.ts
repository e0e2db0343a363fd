// The searchable texts of one table, lowered once and kept in the database's
// own order (by record id), so that a search scans them without reading or
// lowering anything.
import type { SearchableText } from './searchCorpus';

export interface IndexedText {
  id: string;
  conversationId: string;
  content: string;
  lower: string;
}

export function indexText(item: SearchableText): IndexedText {
  const lowered = item.content.toLowerCase();
  // A text with nothing to lower (Chinese, say) keeps one copy, not two: the
  // index holds every text of the corpus, and its size is what each full
  // garbage collection of the page goes through.
  const lower = lowered === item.content ? item.content : lowered;
  return { id: item.id, conversationId: item.conversationId, content: item.content, lower };
}

// Record ids compare like the database's string keys: by UTF-16 code units.
function position(entries: readonly IndexedText[], id: string): number {
  let low = 0;
  let high = entries.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (entries[middle].id < id) low = middle + 1;
    else high = middle;
  }
  return low;
}

/**
 * Brings `entries` (sorted by id) up to date for the ids that changed: each
 * id with a record in `stored` gets its fresh entry (inserted in id order or
 * replacing the old one), each id without one is removed. Changes in place.
 */
export function applyTextChanges(
  entries: IndexedText[],
  changedIds: Iterable<string>,
  stored: ReadonlyMap<string, SearchableText>,
): void {
  for (const id of changedIds) {
    const at = position(entries, id);
    const present = entries[at]?.id === id;
    const record = stored.get(id);
    if (record) entries.splice(at, present ? 1 : 0, indexText(record));
    else if (present) entries.splice(at, 1);
  }
}
