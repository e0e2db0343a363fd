export type SearchHitKind = 'conversation' | 'message' | 'parked';

export interface SearchHit {
  kind: SearchHitKind;
  conversationId: string;
  conversationTitle: string;
  /** The whole title or text in which the match was found. */
  snippet: string;
  messageId?: string;
  parkedId?: string;
}

export interface SearchableConversation {
  id: string;
  title: string;
  archived?: boolean;
}

export interface SearchableText {
  id: string;
  conversationId: string;
  content: string;
  /** `content` in lower case, when already known (the search index keeps it). */
  lower?: string;
}

export const DELETED_CONVERSATION_TITLE = '（已删除对话）';

/** How many texts the scan looks at between two chances to pause. */
const STEP = 256;

/**
 * Hits for `text` across titles, sent messages and parked items: titles first
 * (in list order), then messages and parked items in the order given (as read
 * from the database). Anything of an archived conversation is left out; texts
 * whose conversation no longer exists are still found.
 *
 * A generator so that a long scan can be spread over several tasks: it yields
 * the hits found so far after every few hundred texts (always the start of the
 * final list, which only grows) and returns them all at the end.
 */
export function* scanCorpus(
  text: string,
  conversations: readonly SearchableConversation[],
  messages: readonly SearchableText[],
  parkedItems: readonly SearchableText[],
): Generator<readonly SearchHit[], SearchHit[], void> {
  const query = text.trim().toLowerCase();
  if (query === '') return [];
  const byId = new Map(conversations.map((c) => [c.id, c]));
  const hits: SearchHit[] = [];
  for (const conversation of conversations) {
    if (conversation.archived || !conversation.title.toLowerCase().includes(query)) continue;
    hits.push({
      kind: 'conversation',
      conversationId: conversation.id,
      conversationTitle: conversation.title,
      snippet: conversation.title,
    });
  }
  function* textHits(items: readonly SearchableText[], kind: 'message' | 'parked') {
    for (let index = 0; index < items.length; index += 1) {
      if (index % STEP === STEP - 1) yield hits;
      const item = items[index];
      if (!(item.lower ?? item.content.toLowerCase()).includes(query)) continue;
      const conversation = byId.get(item.conversationId);
      if (conversation?.archived) continue;
      hits.push({
        kind,
        conversationId: item.conversationId,
        conversationTitle: conversation ? conversation.title : DELETED_CONVERSATION_TITLE,
        snippet: item.content,
        ...(kind === 'message' ? { messageId: item.id } : { parkedId: item.id }),
      });
    }
  }
  yield* textHits(messages, 'message');
  yield* textHits(parkedItems, 'parked');
  return hits;
}

/** All hits at once; see `scanCorpus`. */
export function searchCorpus(
  text: string,
  conversations: readonly SearchableConversation[],
  messages: readonly SearchableText[],
  parkedItems: readonly SearchableText[],
): SearchHit[] {
  const scan = scanCorpus(text, conversations, messages, parkedItems);
  for (;;) {
    const step = scan.next();
    if (step.done) return step.value;
  }
}
