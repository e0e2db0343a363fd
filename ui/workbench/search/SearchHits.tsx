import { useVirtualizer } from '@tanstack/react-virtual';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useWorkbench } from '../workbenchStore';
import { MarkedText } from './MarkedText';
import type { SearchHit, SearchHitKind } from './searchCorpus';
import { makeSnippet } from './snippet';
import { useSearchHits } from './useSearchHits';
import './search.css';

export const NO_HITS_TEXT = '无匹配结果';
export const SEARCHING_TEXT = '搜索中…';

const BADGES: Record<SearchHitKind, string> = { conversation: '对话', message: '消息', parked: '挂起' };
/** A first guess at a row's height (badge line and two snippet lines); rows are measured once shown. */
const ESTIMATED_ROW_HEIGHT = 60;

const hitKey = (hit: SearchHit) => `${hit.kind}:${hit.messageId ?? hit.parkedId ?? hit.conversationId}`;

function scrollingAncestor(element: HTMLElement | null): HTMLElement | null {
  for (let node = element?.parentElement ?? null; node; node = node.parentElement) {
    const overflow = getComputedStyle(node).overflowY;
    if (overflow === 'auto' || overflow === 'scroll') return node;
  }
  return element?.parentElement ?? null;
}

function HitRow({ hit, query, onChoose }: { hit: SearchHit; query: string; onChoose(hit: SearchHit): void }) {
  return (
    <button type="button" className="search-hit" data-kind={hit.kind} onClick={() => onChoose(hit)}>
      <span className="search-hit-head">
        <span className="search-hit-badge">{BADGES[hit.kind]}</span>
        <span className="search-hit-title" dir="auto" title={hit.conversationTitle}>
          {hit.conversationTitle}
        </span>
      </span>
      <span className="search-hit-snippet">
        <MarkedText text={makeSnippet(hit.snippet, query)} query={query} />
      </span>
    </button>
  );
}

/**
 * The hits in place of the conversation list; mounted only while the search
 * text is not blank. Only the rows in sight are mounted, so any number of hits
 * shows at once. While the texts load or a search runs it says so (over the
 * previous hits, if any), and "no hits" only once the search has run.
 */
export function SearchHits({ onChosen }: { onChosen?: () => void }) {
  const search = useWorkbench((s) => s.search);
  const { status, hits, query } = useSearchHits(search);
  const listRef = useRef<HTMLUListElement>(null);
  const [scroller, setScroller] = useState<HTMLElement | null>(null);
  const [listTop, setListTop] = useState(0);
  const showList = hits.length > 0;

  useLayoutEffect(() => {
    const list = listRef.current;
    const parent = scrollingAncestor(list);
    setScroller(parent);
    if (list && parent) setListTop(list.getBoundingClientRect().top - parent.getBoundingClientRect().top + parent.scrollTop);
  }, [showList]);

  // A key function that changes only with the hits: the list lays out every row again when it changes.
  const keys = useMemo(() => hits.map(hitKey), [hits]);
  const getItemKey = useCallback((index: number) => keys[index], [keys]);
  const virtualizer = useVirtualizer({
    count: hits.length,
    getScrollElement: () => scroller,
    estimateSize: () => ESTIMATED_ROW_HEIGHT,
    getItemKey,
    overscan: 6,
    scrollMargin: listTop,
  });

  // The hits of a new text start from the top.
  useEffect(() => {
    if (scroller) scroller.scrollTop = 0;
  }, [scroller, query]);

  const choose = (hit: SearchHit) => {
    useWorkbench.getState().jumpToSearchHit(hit).catch(() => undefined);
    onChosen?.();
  };

  const busy = status !== 'done';
  if (!showList) {
    return busy ? (
      <p className="search-empty" role="status">
        {SEARCHING_TEXT}
      </p>
    ) : (
      <p className="search-empty">{NO_HITS_TEXT}</p>
    );
  }
  return (
    <>
      {busy && (
        <div className="search-progress" role="status">
          <span>{SEARCHING_TEXT}</span>
        </div>
      )}
      <ul ref={listRef} className="search-hits" aria-label="搜索结果" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((row) => (
          <li
            key={row.key}
            ref={virtualizer.measureElement}
            data-index={row.index}
            aria-setsize={hits.length}
            aria-posinset={row.index + 1}
            className="search-hit-row"
            style={{ transform: `translateY(${row.start - listTop}px)` }}
          >
            <HitRow hit={hits[row.index]} query={query} onChoose={choose} />
          </li>
        ))}
      </ul>
    </>
  );
}
