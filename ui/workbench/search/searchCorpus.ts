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

// One lookup per list of conversations, shared by the searches of every key typed over it.
const lookups = new WeakMap<readonly SearchableConversation[], Map<string, SearchableConversation>>();

function conversationsById(conversations: readonly SearchableConversation[]): Map<string, SearchableConversation> {
  let byId = lookups.get(conversations);
  if (!byId) {
    byId = new Map(conversations.map((c) => [c.id, c]));
    lookups.set(conversations, byId);
  }
  return byId;
}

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
  private readonly titles: SearchableConversation[] = [];
  /** Positions of the texts found: a message's index, or the message count plus a parked item's index. */
  private readonly texts: number[] = [];
  /** How many texts (by position) have been looked at; the text hits are those among them. */
  private scanned = 0;

  constructor(
    /** The trimmed query in lower case. */
    readonly query: string,
    readonly conversations: readonly SearchableConversation[],
    readonly messages: readonly SearchableText[],
    readonly parkedItems: readonly SearchableText[],
  ) {}

  get length(): number {
    return this.titles.length + this.texts.length;
  }

  at(index: number): SearchHit | undefined {
    if (index < 0 || index >= this.length) return undefined;
    if (index < this.titles.length) {
      const conversation = this.titles[index];
      return { kind: 'conversation', conversationId: conversation.id, conversationTitle: conversation.title, snippet: conversation.title };
    }
    const position = this.texts[index - this.titles.length];
    const isMessage = position < this.messages.length;
    const item = this.textAt(position);
    const conversation = conversationsById(this.conversations).get(item.conversationId);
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

  private textAt(position: number): SearchableText {
    return position < this.messages.length ? this.messages[position] : this.parkedItems[position - this.messages.length];
  }

  private holdsQuery(position: number): boolean {
    const item = this.textAt(position);
    return (item.lower ?? item.content.toLowerCase()).includes(this.query);
  }

  /**
   * Scans for this search's query, titles first. With `narrower`, an earlier
   * search of the same texts whose query is part of this one, only its hits
   * and the texts it had not looked at yet are tested: every text holding
   * this query holds that one too.
   */
  scan(narrower: FoundHits | null): Generator<FoundHits, FoundHits, void> {
    if (!narrower) return this.run(this.conversations, this.conversations.length, [], 0, 0);
    // The earlier search may go on while this one pauses, but its lists only
    // grow: their lengths now mark what it had found when this one started,
    // without copying them (a copy of a common query's hits on every key).
    const { titles, texts, scanned } = narrower;
    return this.run(titles, titles.length, texts, texts.length, scanned);
  }

  private *run(
    titles: readonly SearchableConversation[],
    titleCount: number,
    earlierTexts: readonly number[],
    earlierCount: number,
    from: number,
  ): Generator<FoundHits, FoundHits, void> {
    const query = this.query;
    if (query === '') return this;
    for (let index = 0; index < titleCount; index += 1) {
      const conversation = titles[index];
      if (!conversation.archived && conversation.title.toLowerCase().includes(query)) this.titles.push(conversation);
    }
    for (let start = 0; start < earlierCount; start += STEP) {
      const end = Math.min(earlierCount, start + STEP);
      for (let index = start; index < end; index += 1) {
        if (this.holdsQuery(earlierTexts[index])) this.texts.push(earlierTexts[index]);
      }
      if (end < earlierCount) {
        // Every text before the next earlier hit is now settled.
        this.scanned = earlierTexts[end];
        yield this;
      }
    }
    this.scanned = from;
    const archived = new Set<string>();
    for (const conversation of this.conversations) if (conversation.archived) archived.add(conversation.id);
    const total = this.messages.length + this.parkedItems.length;
    for (let start = from; start < total; start += STEP) {
      const end = Math.min(total, start + STEP);
      for (let position = start; position < end; position += 1) {
        if (!this.holdsQuery(position)) continue;
        if (archived.size > 0 && archived.has(this.textAt(position).conversationId)) continue;
        this.texts.push(position);
      }
      this.scanned = end;
      if (end < total) yield this;
    }
    return this;
  }
}

/** Whether `earlier` may stand in for the whole corpus in a search for `query` (see `FoundHits.scan`). */
function narrows(earlier: FoundHits | null | undefined, hits: FoundHits): earlier is FoundHits {
  return (
    earlier != null &&
    earlier.query !== '' &&
    hits.query.includes(earlier.query) &&
    earlier.conversations === hits.conversations &&
    earlier.messages === hits.messages &&
    earlier.parkedItems === hits.parkedItems
  );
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
 * final list, which only grows) and returns them all at the end. `earlier`, the
 * hits of a search just before over the same texts (finished or not), makes a
 * longer query that contains its query test only those hits and the rest of
 * the texts it had not reached.
 */
export function scanCorpus(
  text: string,
  conversations: readonly SearchableConversation[],
  messages: readonly SearchableText[],
  parkedItems: readonly SearchableText[],
  earlier?: FoundHits | null,
): Generator<FoundHits, FoundHits, void> {
  const hits = new FoundHits(text.trim().toLowerCase(), conversations, messages, parkedItems);
  return hits.scan(narrows(earlier, hits) ? earlier : null);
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
