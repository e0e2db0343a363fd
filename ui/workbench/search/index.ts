export {
  searchCorpus,
  DELETED_CONVERSATION_TITLE,
  type SearchHit,
  type SearchHitKind,
  type SearchableConversation,
  type SearchableText,
} from './searchCorpus';
export { makeSnippet, markMatches, type MarkedPiece } from './snippet';
export { MarkedText, MATCH_BACKGROUND } from './MarkedText';
export { createSearchSlice, type SearchSlice, type PendingScroll } from './searchSlice';
