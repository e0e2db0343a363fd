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
  /** The first hits of a search still running. */
  partial?: boolean;
}

// While a long search runs, the hits found so far are shown this often (the first ones at once).
const PARTIAL_EVERY_MS = 150;

export function useSearchHits(search: string, read: ReadSearchTexts = readCurrentIndex): SearchResult {
  const conversations = useWorkbench((s) => s.conversations);
  const openCount = useWorkbench((s) => s.conversations.reduce((n, c) => (c.archived ? n : n + 1), 0));
  const dbEpoch = useWorkbench((s) => s.dbEpoch);
  // Until the first read of this database ends, only titles are searched; a
  // re-read keeps the previous texts meanwhile, never another database's.
  const [lastRead, setLastRead] = useState<{ texts: SearchTexts; dbEpoch: number } | null>(null);
  const texts = lastRead?.dbEpoch === dbEpoch ? lastRead.texts : null;
  const [found, setFound] = useState<Found | null>(null);

  useEffect(() => {
    let current = true;
    const keep = (fresh: SearchTexts) =>
      current && setLastRead((last) => (last?.texts === fresh && last.dbEpoch === dbEpoch ? last : { texts: fresh, dbEpoch }));
    read().then(keep, () => keep(NO_SEARCH_TEXTS));
    return () => {
      current = false;
    };
  }, [openCount, dbEpoch, read]);

  const inputs = useMemo(
    () => ({ search, conversations, texts: texts ?? NO_SEARCH_TEXTS }),
    [search, conversations, texts],
  );

  useEffect(() => {
    const cancel = new AbortController();
    const scan = scanCorpus(inputs.search, inputs.conversations, inputs.texts.messages, inputs.texts.parked);
    let shownAt = -Infinity;
    let shownCount = 0;
    const showSoFar = (soFar: readonly SearchHit[]) => {
      const now = performance.now();
      if (soFar.length === shownCount || now - shownAt < PARTIAL_EVERY_MS) return;
      shownAt = now;
      shownCount = soFar.length;
      setFound({ inputs, hits: soFar.slice(), query: inputs.search, partial: true });
    };
    runInSlices(scan, createSlicer(), cancel.signal, showSoFar).then((hits) => {
      if (hits) setFound({ inputs, hits, query: inputs.search });
    });
    return () => cancel.abort();
  }, [inputs]);

  const loaded = texts !== null;
  if (found?.inputs === inputs) {
    const status = !loaded ? 'loading' : found.partial ? 'searching' : 'done';
    return { status, hits: found.hits, query: found.query };
  }
  return { status: loaded ? 'searching' : 'loading', hits: found?.hits ?? [], query: found?.query ?? search };
}
