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
}

export const DELETED_CONVERSATION_TITLE = '（已删除对话）';

/**
 * Hits for `text` across titles, sent messages and parked items: titles first
 * (in list order), then messages and parked items in the order given (as read
 * from the database). Anything of an archived conversation is left out; texts
 * whose conversation no longer exists are still found.
 */
export function searchCorpus(
  text: string,
  conversations: readonly SearchableConversation[],
  messages: readonly SearchableText[],
  parkedItems: readonly SearchableText[],
): SearchHit[] {
  const query = text.trim().toLowerCase();
  if (query === '') return [];
  const matches = (value: string) => value.toLowerCase().includes(query);
  const byId = new Map(conversations.map((c) => [c.id, c]));
  const hits: SearchHit[] = [];

  for (const conversation of conversations) {
    if (conversation.archived || !matches(conversation.title)) continue;
    hits.push({
      kind: 'conversation',
      conversationId: conversation.id,
      conversationTitle: conversation.title,
      snippet: conversation.title,
    });
  }

  const textHits = (items: readonly SearchableText[], kind: 'message' | 'parked') => {
    for (const item of items) {
      const conversation = byId.get(item.conversationId);
      if (conversation?.archived || !matches(item.content)) continue;
      hits.push({
        kind,
        conversationId: item.conversationId,
        conversationTitle: conversation ? conversation.title : DELETED_CONVERSATION_TITLE,
        snippet: item.content,
        ...(kind === 'message' ? { messageId: item.id } : { parkedId: item.id }),
      });
    }
  };
  textHits(messages, 'message');
  textHits(parkedItems, 'parked');
  return hits;
}
