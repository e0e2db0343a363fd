// The hits for the search text, found off the typing path: the texts come from
// the in-memory index (read when the search opens and again when the number of
// open conversations or the database changes, not while the user types). The
// first slice of a search runs as the keystroke renders, so a search that is
// quick, or finds a screenful of hits early, shows them in that same frame; the
// rest runs in slices after the paint, and a newer keystroke cancels it.
import { useEffect, useMemo, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { useWorkbench } from '../workbenchStore';
import { scanCorpus, type FoundHits, type HitList, type SearchableConversation } from './searchCorpus';
import { NO_SEARCH_TEXTS, searchIndexFor, type SearchTexts } from './searchIndex';
import { keystrokeStart } from './keystrokeClock';
import { createSlicer, runInSlices, yieldToWaitingTasks } from './timeSlices';

export type SearchStatus = 'loading' | 'searching' | 'done';

export interface SearchResult {
  /** 'done' only once the hits are those of the current text; never "no hits" before that. */
  status: SearchStatus;
  hits: HitList;
  /** The text the hits were found for (marks follow it, not a newer keystroke). */
  query: string;
}

export interface ReadSearchTexts {
  (): Promise<SearchTexts>;
  /** The texts of the last read, searched at once while the read runs again (none: titles only until then). */
  known?(): SearchTexts | null;
}

const readCurrentIndex: ReadSearchTexts = Object.assign(() => searchIndexFor().refresh(), {
  known: () => searchIndexFor().known(),
});

/**
 * How long the keystroke's task may run, counted from the key: the first slice
 * stops in time for the task, its commit and layout included, to end about
 * then. A scan of a large corpus usually ends within it, and on a busy machine,
 * where everything but the time-bound slice takes longer, the slice gets less
 * and the task still stays well under 100 ms.
 */
export const FIRST_SLICE_MS = 30;
/** More hits than the list shows at once: with these the first slice stops and lets them paint. */
export const FIRST_SCREEN_HITS = 40;
// While a long search runs, the hits found so far are shown this often.
const PARTIAL_EVERY_MS = 150;

const NO_HITS: HitList = [];

interface RunningSearch {
  query: string;
  scan: Generator<FoundHits, FoundHits, void>;
  hits: FoundHits;
  /** How many hits the first slice found (the later slices find more). */
  firstShown: number;
  done: boolean;
}

interface Progress {
  search: RunningSearch;
  shown: number;
  done: boolean;
}

/** Starts a search and runs its first slice. */
function startSearch(
  query: string,
  conversations: readonly SearchableConversation[],
  { messages, parked }: SearchTexts,
  earlier: RunningSearch | null,
): RunningSearch {
  const scan = scanCorpus(query, conversations, messages, parked, earlier?.hits);
  const now = performance.now();
  const key = keystrokeStart(now);
  // What is still to come after the slice (render, commit, layout) takes about
  // as long as what came before it: the key's events and the render so far.
  const stopAt = key + FIRST_SLICE_MS - (now - key);
  for (;;) {
    const step = scan.next();
    const hits = step.value;
    if (step.done) return { query, scan, hits, firstShown: hits.length, done: true };
    if (hits.length >= FIRST_SCREEN_HITS || performance.now() >= stopAt) {
      return { query, scan, hits, firstShown: hits.length, done: false };
    }
  }
}

export function useSearchHits(search: string, read: ReadSearchTexts = readCurrentIndex): SearchResult {
  const conversations = useWorkbench((s) => s.conversations);
  const openCount = useWorkbench((s) => s.conversations.reduce((n, c) => (c.archived ? n : n + 1), 0));
  const dbEpoch = useWorkbench((s) => s.dbEpoch);
  // Until the first read of this database ends, only titles are searched; a
  // re-read keeps the previous texts meanwhile, never another database's.
  // The texts an earlier search read are searched at once (a list mounted anew
  // would otherwise search titles only in the keystroke and everything again
  // once the read ends).
  const [lastRead, setLastRead] = useState<{ texts: SearchTexts; dbEpoch: number } | null>(() => {
    const known = read.known?.();
    return known ? { texts: known, dbEpoch } : null;
  });
  const texts = lastRead?.dbEpoch === dbEpoch ? lastRead.texts : null;
  const [progress, setProgress] = useState<Progress | null>(null);
  const lastShown = useRef<SearchResult | null>(null);

  useEffect(() => {
    let current = true;
    const keep = (fresh: SearchTexts) =>
      current && setLastRead((last) => (last?.texts === fresh && last.dbEpoch === dbEpoch ? last : { texts: fresh, dbEpoch }));
    read().then(keep, () => keep(NO_SEARCH_TEXTS));
    return () => {
      current = false;
    };
  }, [openCount, dbEpoch, read]);

  // The search before: a longer text narrows down its hits rather than scanning everything again.
  const latest = useRef<RunningSearch | null>(null);
  const running = useMemo(() => {
    const started = startSearch(search, conversations, texts ?? NO_SEARCH_TEXTS, latest.current);
    latest.current = started;
    return started;
  }, [search, conversations, texts]);

  useEffect(() => {
    if (running.done) return;
    const cancel = new AbortController();
    let shownAt = performance.now();
    let shownCount = running.firstShown;
    // Rendered at once, in the slice's own task, not in a later one of React's behind the next slices.
    const show = (done: boolean) => flushSync(() => setProgress({ search: running, shown: running.hits.length, done }));
    const showSoFar = () => {
      const now = performance.now();
      if (running.hits.length === shownCount || now - shownAt < PARTIAL_EVERY_MS) return;
      shownAt = now;
      shownCount = running.hits.length;
      show(false);
    };
    // The first slice ran with the keystroke: its hits paint before the rest
    // of the scan, which then goes on behind whatever else the page has to do.
    yieldToWaitingTasks()
      .then(() => runInSlices(running.scan, createSlicer(yieldToWaitingTasks), cancel.signal, showSoFar))
      .then((hits) => {
        if (hits) show(true);
      });
    return () => cancel.abort();
  }, [running]);

  const mine = progress?.search === running ? progress : null;
  const done = running.done || mine?.done === true;
  const shown = mine ? mine.shown : running.firstShown;
  const loaded = texts !== null;
  const result = useMemo<SearchResult | null>(
    () =>
      shown > 0 || done
        ? { status: !loaded ? 'loading' : done ? 'done' : 'searching', hits: running.hits.prefix(shown), query: running.query }
        : null,
    [running, shown, done, loaded],
  );
  useEffect(() => {
    if (result) lastShown.current = result;
  }, [result]);
  if (result) return result;
  // Until its own first hits, a new text keeps the previous hits, marked for their own text.
  const previous = lastShown.current;
  return { status: loaded ? 'searching' : 'loading', hits: previous?.hits ?? NO_HITS, query: previous?.query ?? search };
}
