// The hits for the search text, found off the typing path: the texts come from
// the in-memory index (read when the search opens and again when the number of
// open conversations or the database changes, not while the user types), and
// each search runs in slices that a newer keystroke cancels.
import { useEffect, useMemo, useState } from 'react';
import { useWorkbench } from '../workbenchStore';
import { scanCorpus, type SearchHit } from './searchCorpus';
import { NO_SEARCH_TEXTS, searchIndexFor, type SearchTexts } from './searchIndex';
import { createSlicer, runInSlices } from './timeSlices';

export type SearchStatus = 'loading' | 'searching' | 'done';

export interface SearchResult {
  /** 'done' only once the hits are those of the current text; never "no hits" before that. */
  status: SearchStatus;
  hits: readonly SearchHit[];
  /** The text the hits were found for (marks follow it, not a newer keystroke). */
  query: string;
}

export type ReadSearchTexts = () => Promise<SearchTexts>;

const readCurrentIndex: ReadSearchTexts = () => searchIndexFor().refresh();

interface Found {
  inputs: object;
  hits: readonly SearchHit[];
  query: string;
}

export function useSearchHits(search: string, read: ReadSearchTexts = readCurrentIndex): SearchResult {
  const conversations = useWorkbench((s) => s.conversations);
  const openCount = useWorkbench((s) => s.conversations.reduce((n, c) => (c.archived ? n : n + 1), 0));
  const dbEpoch = useWorkbench((s) => s.dbEpoch);
  // null until the first read ends; a re-read keeps searching the previous texts meanwhile.
  const [texts, setTexts] = useState<SearchTexts | null>(null);
  const [found, setFound] = useState<Found | null>(null);

  useEffect(() => {
    let current = true;
    read().then(
      (fresh) => current && setTexts(fresh),
      () => current && setTexts(NO_SEARCH_TEXTS),
    );
    return () => {
      current = false;
    };
  }, [openCount, dbEpoch, read]);

  const inputs = useMemo(() => ({ search, conversations, texts }), [search, conversations, texts]);

  useEffect(() => {
    if (!inputs.texts) return;
    const cancel = new AbortController();
    const scan = scanCorpus(inputs.search, inputs.conversations, inputs.texts.messages, inputs.texts.parked);
    runInSlices(scan, createSlicer(), cancel.signal).then((hits) => {
      if (hits) setFound({ inputs, hits, query: inputs.search });
    });
    return () => cancel.abort();
  }, [inputs]);

  if (!texts) return { status: 'loading', hits: [], query: search };
  if (found?.inputs === inputs) return { status: 'done', hits: found.hits, query: found.query };
  return { status: 'searching', hits: found?.hits ?? [], query: found?.query ?? search };
}
