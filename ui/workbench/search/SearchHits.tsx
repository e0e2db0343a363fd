import { useMemo } from 'react';
import { useWorkbench } from '../workbenchStore';
import { MarkedText } from './MarkedText';
import { searchCorpus, type SearchHit, type SearchHitKind } from './searchCorpus';
import { useSearchTexts } from './searchData';
import { makeSnippet } from './snippet';
import './search.css';

export const NO_HITS_TEXT = '无匹配结果';

const BADGES: Record<SearchHitKind, string> = { conversation: '对话', message: '消息', parked: '挂起' };

const hitKey = (hit: SearchHit) => `${hit.kind}:${hit.messageId ?? hit.parkedId ?? hit.conversationId}`;

/** The hits in place of the conversation list; mounted only while the search text is not blank. */
export function SearchHits({ onChosen }: { onChosen?: () => void }) {
  const search = useWorkbench((s) => s.search);
  const conversations = useWorkbench((s) => s.conversations);
  const texts = useSearchTexts(true);
  const hits = useMemo(
    () => searchCorpus(search, conversations, texts.messages, texts.parked),
    [search, conversations, texts],
  );

  if (hits.length === 0) return <p className="search-empty">{NO_HITS_TEXT}</p>;

  const choose = (hit: SearchHit) => {
    useWorkbench.getState().jumpToSearchHit(hit).catch(() => undefined);
    onChosen?.();
  };

  return (
    <ul className="search-hits" aria-label="搜索结果">
      {hits.map((hit) => (
        <li key={hitKey(hit)}>
          <button type="button" className="search-hit" data-kind={hit.kind} onClick={() => choose(hit)}>
            <span className="search-hit-head">
              <span className="search-hit-badge">{BADGES[hit.kind]}</span>
              <span className="search-hit-title" dir="auto" title={hit.conversationTitle}>
                {hit.conversationTitle}
              </span>
            </span>
            <span className="search-hit-snippet">
              <MarkedText text={makeSnippet(hit.snippet, search)} query={search} />
            </span>
          </button>
        </li>
      ))}
    </ul>
  );
}
