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

/** Hits read by position; an array of hits is one too. */
export interface HitList {
  readonly length: number;
  at(index: number): SearchHit | undefined;
}

/**
 * The hits of one search as they are found. A found text is kept as its
 * position only, and a hit object is made when a row asks for it: a query that
 * matches most of a large corpus then costs a number per hit, not an object.
 * The list only grows, in its final order, so any length of it is a prefix of
 * the final hits.
 */
export class FoundHits {
  /** Title hits first, then text positions: a message's index, or the message count plus a parked item's index. */
  private readonly titles: SearchableConversation[] = [];
  private readonly texts: number[] = [];
  private byId: Map<string, SearchableConversation> | null = null;

  constructor(
    private readonly conversations: readonly SearchableConversation[],
    private readonly messages: readonly SearchableText[],
    private readonly parkedItems: readonly SearchableText[],
  ) {}

  get length(): number {
    return this.titles.length + this.texts.length;
  }

  addTitle(conversation: SearchableConversation): void {
    this.titles.push(conversation);
  }

  addText(position: number): void {
    this.texts.push(position);
  }

  at(index: number): SearchHit | undefined {
    if (index < 0 || index >= this.length) return undefined;
    if (index < this.titles.length) {
      const conversation = this.titles[index];
      return { kind: 'conversation', conversationId: conversation.id, conversationTitle: conversation.title, snippet: conversation.title };
    }
    const position = this.texts[index - this.titles.length];
    const isMessage = position < this.messages.length;
    const item = isMessage ? this.messages[position] : this.parkedItems[position - this.messages.length];
    this.byId ??= new Map(this.conversations.map((c) => [c.id, c]));
    const conversation = this.byId.get(item.conversationId);
    const hit: SearchHit = {
      kind: isMessage ? 'message' : 'parked',
      conversationId: item.conversationId,
      conversationTitle: conversation ? conversation.title : DELETED_CONVERSATION_TITLE,
      snippet: item.content,
    };
    if (isMessage) hit.messageId = item.id;
    else hit.parkedId = item.id;
    return hit;
  }

  /** The first `length` hits, as they stand now (later finds do not change it). */
  prefix(length = this.length): HitList {
    const shown = Math.min(length, this.length);
    return { length: shown, at: (index) => (index < shown ? this.at(index) : undefined) };
  }
}

/** Every hit of `list` as objects (for a short list). */
export function hitArray(list: HitList): SearchHit[] {
  const hits: SearchHit[] = [];
  for (let index = 0; index < list.length; index += 1) hits.push(list.at(index)!);
  return hits;
}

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
): Generator<FoundHits, FoundHits, void> {
  const hits = new FoundHits(conversations, messages, parkedItems);
  const query = text.trim().toLowerCase();
  if (query === '') return hits;
  const archived = new Set<string>();
  for (const conversation of conversations) {
    if (conversation.archived) archived.add(conversation.id);
    else if (conversation.title.toLowerCase().includes(query)) hits.addTitle(conversation);
  }
  const items = [messages, parkedItems];
  let offset = 0;
  for (const list of items) {
    for (let start = 0; start < list.length; start += STEP) {
      const end = Math.min(list.length, start + STEP);
      for (let index = start; index < end; index += 1) {
        const item = list[index];
        if (!(item.lower ?? item.content.toLowerCase()).includes(query)) continue;
        if (archived.size > 0 && archived.has(item.conversationId)) continue;
        hits.addText(offset + index);
      }
      yield hits;
    }
    offset += list.length;
  }
  return hits;
}

/** All hits at once, as objects; see `scanCorpus`. */
export function searchCorpus(
  text: string,
  conversations: readonly SearchableConversation[],
  messages: readonly SearchableText[],
  parkedItems: readonly SearchableText[],
): SearchHit[] {
  const scan = scanCorpus(text, conversations, messages, parkedItems);
  for (;;) {
    const step = scan.next();
    if (step.done) return hitArray(step.value);
  }
}
