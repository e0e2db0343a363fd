export {
  searchCorpus,
  scanCorpus,
  DELETED_CONVERSATION_TITLE,
  type SearchHit,
  type SearchHitKind,
  type SearchableConversation,
  type SearchableText,
} from './searchCorpus';
export { makeSnippet, markMatches, type MarkedPiece } from './snippet';
export { MarkedText, MATCH_BACKGROUND } from './MarkedText';
export { createSearchSlice, type SearchSlice, type PendingScroll } from './searchSlice';
export { SEARCH_REQUEST_EVENT, requestSearch } from './searchRequest';
export { searchIndexFor, NO_SEARCH_TEXTS, type SearchTexts } from './searchIndex';
export { useSearchHits, type SearchResult, type SearchStatus } from './useSearchHits';
export { useSearchBox } from './useSearchBox';
export { SearchBox } from './SearchBox';
export { SearchHits, NO_HITS_TEXT, SEARCHING_TEXT } from './SearchHits';
export { ListUnderSearch } from './ListUnderSearch';
