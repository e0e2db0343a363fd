import { memo, useCallback, useEffect, useRef } from 'react';
import { useWorkbench } from '../workbenchStore';
import { MarkedText } from './MarkedText';
import type { SearchHit, SearchHitKind } from './searchCorpus';
import { makeSnippet } from './snippet';
import { useFixedRows } from './useFixedRows';
import { useSearchHits } from './useSearchHits';
import './search.css';

export const NO_HITS_TEXT = '无匹配结果';
export const SEARCHING_TEXT = '搜索中…';

const BADGES: Record<SearchHitKind, string> = { conversation: '对话', message: '消息', parked: '挂起' };
/**
 * Every row has this height (the badge line and two snippet lines, as search.css
 * lays them out), so the rows in sight follow from the scroll position alone,
 * however many hits there are.
 */
export const HIT_ROW_HEIGHT = 68;
// Few rows beyond the view: a keystroke draws every mounted row again.
const OVERSCAN = 3;
const rowStyle = (index: number, height: number) => ({ height, transform: `translateY(${index * height}px)` });

const hitKey = (hit: SearchHit) => `${hit.kind}:${hit.messageId ?? hit.parkedId ?? hit.conversationId}`;

interface HitRowProps {
  hit: SearchHit;
  query: string;
  onChoose(hit: SearchHit): void;
}

// A hit object is made anew on every render; a row whose text and query are
// the same is not drawn again (hits found later, say, only lengthen the list).
const sameRow = (before: HitRowProps, after: HitRowProps) =>
  before.query === after.query &&
  before.hit.kind === after.hit.kind &&
  before.hit.snippet === after.hit.snippet &&
  before.hit.conversationTitle === after.hit.conversationTitle &&
  before.onChoose === after.onChoose;

const HitRow = memo(function HitRow({ hit, query, onChoose }: HitRowProps) {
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
}, sameRow);

/**
 * The hits over the conversation list, in a scroll box of their own; mounted
 * only while the search text is not blank. Only the rows in sight are mounted,
 * so any number of hits shows at once. While the texts load or a search runs it
 * says so (over the previous hits, or the first hits of a long search as they
 * are found), and "no hits" only once the search has run.
 */
export function SearchHits({ onChosen }: { onChosen?: () => void }) {
  const search = useWorkbench((s) => s.search);
  const { status, hits, query } = useSearchHits(search);
  const scrollerRef = useRef<HTMLDivElement>(null);

  // The list starts at the top of its box (the box's few pixels of padding are within the overscan).
  const rows = useFixedRows(scrollerRef, { count: hits.length, rowHeight: HIT_ROW_HEIGHT, listTop: 0, overscan: OVERSCAN });
  // Hit objects are made for the rows in sight only.
  const shown: { index: number; hit: SearchHit }[] = [];
  for (let index = rows.start; index < rows.end; index += 1) shown.push({ index, hit: hits.at(index)! });

  // The hits of a new text start from the top (only a new text, not the user's
  // scrolling). A list already at the top is left alone: setting the offset
  // would lay the page out once more in the keystroke's task.
  const scrolledTo = rows.scrollTop;
  useEffect(() => {
    const scroller = scrollerRef.current;
    if (scroller && scrolledTo !== 0) scroller.scrollTop = 0;
  }, [query]);

  const choose = useCallback(
    (hit: SearchHit) => {
      useWorkbench.getState().jumpToSearchHit(hit).catch(() => undefined);
      onChosen?.();
    },
    [onChosen],
  );

  const busy = status !== 'done';
  return (
    <div className="search-hits-scroll" ref={scrollerRef}>
      {hits.length === 0 ? (
        busy ? (
          <p className="search-empty" role="status">
            {SEARCHING_TEXT}
          </p>
        ) : (
          <p className="search-empty">{NO_HITS_TEXT}</p>
        )
      ) : (
        <>
          {busy && (
            <div className="search-progress" role="status">
              <span>{SEARCHING_TEXT}</span>
            </div>
          )}
          <ul className="search-hits" aria-label="搜索结果" style={{ height: hits.length * HIT_ROW_HEIGHT }}>
            {shown.map(({ index, hit }) => (
              <li
                key={hitKey(hit)}
                data-index={index}
                aria-setsize={hits.length}
                aria-posinset={index + 1}
                className="search-hit-row"
                style={rowStyle(index, HIT_ROW_HEIGHT)}
              >
                <HitRow hit={hit} query={query} onChoose={choose} />
              </li>
            ))}
          </ul>
        </>
      )}
    </div>
  );
}
