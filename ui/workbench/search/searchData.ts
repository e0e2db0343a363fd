// What a search reads besides the store's conversations: every sent message and
// every parked item of the open database, archived conversations included.
import { useEffect, useState } from 'react';
import { currentDatabase, type CorpusDatabase } from '../../store';
import { useWorkbench } from '../workbenchStore';
import type { SearchableText } from './searchCorpus';

export interface SearchTexts {
  messages: SearchableText[];
  parked: SearchableText[];
}

export const NO_SEARCH_TEXTS: SearchTexts = { messages: [], parked: [] };

/** The whole tables in the database's own order (by record id). */
export async function readSearchTexts(db: CorpusDatabase): Promise<SearchTexts> {
  const [messages, parked] = await Promise.all([db.messages.toArray(), db.parkedItems.toArray()]);
  return { messages, parked };
}

/**
 * The texts to search while `active`: read when the search becomes active and
 * again when the number of open conversations or the database changes, not
 * while the user types. A read that ends after the search closed, or after a
 * newer read began, is dropped; a failed read gives empty lists.
 */
export function useSearchTexts(active: boolean, read: (db: CorpusDatabase) => Promise<SearchTexts> = readSearchTexts): SearchTexts {
  const openCount = useWorkbench((s) => s.conversations.reduce((n, c) => (c.archived ? n : n + 1), 0));
  const dbEpoch = useWorkbench((s) => s.dbEpoch);
  const [texts, setTexts] = useState<SearchTexts>(NO_SEARCH_TEXTS);

  useEffect(() => {
    if (!active) return;
    let current = true;
    read(currentDatabase()).then(
      (fresh) => current && setTexts(fresh),
      () => current && setTexts(NO_SEARCH_TEXTS),
    );
    return () => {
      current = false;
    };
  }, [active, openCount, dbEpoch, read]);

  return texts;
}
