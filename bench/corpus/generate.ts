// A seeded corpus in the record shapes of the corpus database. The same seed and
// preset always give the same records, so figures from different runs compare.
// Messages are produced one conversation at a time, so a large corpus can be
// written in batches without holding all of it twice.
import type { Conversation, Message, ParkedItem } from '../../ui/store';
import { between, longLine, markdownText, pick, random, shortTitle, type Random } from './text';

export interface CorpusSize {
  conversations: number;
  messages: number;
  parked: number;
}

export const CORPUS_PRESETS = {
  /** 1 000 conversations, 100 000 messages, 5 000 parked items. */
  standard: { conversations: 1000, messages: 100_000, parked: 5000 },
  /** The list-heavy variant: the same messages over 5 000 conversations. */
  wide: { conversations: 5000, messages: 100_000, parked: 5000 },
  /** The small list the list actions are compared with. */
  small: { conversations: 50, messages: 5000, parked: 250 },
  /** The end-to-end tests' corpus: the same list with a tenth of the messages, written in seconds. */
  lean: { conversations: 1000, messages: 10_000, parked: 1000 },
} satisfies Record<string, CorpusSize>;

export type CorpusPreset = keyof typeof CORPUS_PRESETS;

/** A word found in only a few messages: the rare search query. */
export const RARE_WORD = 'zephyrine';
export const COMMON_WORD = 'prompt';
export const LONG_MESSAGE_LENGTH = 200_000;
export const LARGE_DRAFT_LENGTH = 1_000_000;

/** Conversations with a known shape, at the top of the list in this order. */
export const LANDMARKS = {
  largest: { title: '大型会话 2000 条', messages: 2000 },
  longMessage: { title: '长消息会话', messages: 30 },
  twenty: { title: '二十条会话', messages: 20 },
  empty: { title: '空会话', messages: 0 },
  largeDraft: { title: '大草稿会话', messages: 10 },
  neutral: { title: '中转会话', messages: 5 },
} as const;

export type Landmark = keyof typeof LANDMARKS;

/** The last message of a landmark conversation starts with this tag, so a test can see it painted. */
export const lastMessageTag = (landmark: Landmark) => `〔${LANDMARKS[landmark].title} 末条〕`;

const BASE_TIME = Date.UTC(2026, 0, 1);
const COLORS = ['', '', '', 'gray', 'red', 'orange', 'yellow', 'green', 'blue', 'purple'];
const RARE_EVERY = 8191;

export interface CorpusPlan {
  size: CorpusSize;
  conversations: Conversation[];
  /** Message count per conversation, in the order of `conversations`. */
  messageCounts: number[];
  landmarks: Record<Landmark, string>;
}

const conversationId = (index: number) => `bench-c${String(index).padStart(5, '0')}`;
export const messageId = (conversationId: string, index: number) => `${conversationId}-m${String(index).padStart(4, '0')}`;

/** The id of each landmark's last message (none for the empty one). */
export function lastMessageIds(plan: CorpusPlan): Record<Landmark, string | null> {
  const names = Object.keys(LANDMARKS) as Landmark[];
  return Object.fromEntries(
    names.map((name) => {
      const count = LANDMARKS[name].messages;
      return [name, count ? messageId(plan.landmarks[name], count - 1) : null];
    }),
  ) as Record<Landmark, string | null>;
}

function spread(next: Random, total: number, buckets: number): number[] {
  if (buckets === 0) return [];
  const weights = Array.from({ length: buckets }, () => -Math.log(1 - next()));
  const sum = weights.reduce((a, b) => a + b, 0);
  const counts = weights.map((w) => Math.floor((total * w) / sum));
  let left = total - counts.reduce((a, b) => a + b, 0);
  for (let i = 0; left > 0; i = (i + 1) % buckets, left--) counts[i]++;
  return counts;
}

function draftFor(next: Random, index: number, landmark: Landmark | undefined): string {
  if (landmark === 'largeDraft') return markdownText(random(index + 7), LARGE_DRAFT_LENGTH);
  if (landmark || next() > 0.2) return '';
  return markdownText(next, between(next, 50, 3000));
}

export function planCorpus(size: CorpusSize, seed = 1): CorpusPlan {
  const next = random(seed);
  const names = Object.keys(LANDMARKS) as Landmark[];
  if (size.conversations < names.length) throw new Error(`at least ${names.length} conversations`);
  const fixed: number[] = names.map((name) => LANDMARKS[name].messages);
  const fixedTotal = fixed.reduce((a, b) => a + b, 0);
  if (size.messages < fixedTotal) throw new Error(`at least ${fixedTotal} messages`);
  const messageCounts = [...fixed, ...spread(next, size.messages - fixedTotal, size.conversations - names.length)];

  const conversations: Conversation[] = [];
  const landmarks = {} as Record<Landmark, string>;
  for (let i = 0; i < size.conversations; i++) {
    const landmark = names[i];
    const id = conversationId(i);
    if (landmark) landmarks[landmark] = id;
    const createdAt = BASE_TIME - (size.conversations - i) * 3_600_000;
    conversations.push({
      id,
      title: landmark ? LANDMARKS[landmark].title : `${shortTitle(next)} ${i}`,
      color: landmark ? '' : pick(next, COLORS),
      tags: [],
      pinned: false,
      // Landmarks stay above the focus line, at the top; a third of the rest sits below it.
      aboveLine: landmark ? true : next() > 0.3,
      draft: draftFor(next, i, landmark),
      order: (i + 1) * 1000,
      selectedFixedVersionId: null,
      ...(!landmark && next() < 0.05 ? { archived: true } : {}),
      createdAt,
      updatedAt: createdAt + 60_000,
    });
  }
  return { size, conversations, messageCounts, landmarks };
}

/** Message lengths lean short: most are chat-sized, some are pages long. */
function messageLength(next: Random): number {
  const kind = next();
  if (kind < 0.7) return between(next, 20, 400);
  if (kind < 0.95) return between(next, 400, 2000);
  return between(next, 2000, 5000);
}

/** The messages of the conversation at `index`; `firstNumber` numbers them across the corpus. */
export function messagesOf(plan: CorpusPlan, index: number, firstNumber: number): Message[] {
  const conversation = plan.conversations[index];
  const count = plan.messageCounts[index];
  const next = random(index * 7919 + 17);
  const landmark = (Object.keys(plan.landmarks) as Landmark[]).find((name) => plan.landmarks[name] === conversation.id);
  const messages: Message[] = [];
  for (let i = 0; i < count; i++) {
    const number = firstNumber + i;
    let content = markdownText(next, messageLength(next));
    // A few messages of 200 000 characters: one line with emphasis on the long-message
    // conversation (its last, so on screen), one plain line and one of paragraphs elsewhere.
    if (landmark === 'longMessage' && i === count - 1) content = longLine(next, LONG_MESSAGE_LENGTH, true);
    else if (!landmark && number % 40_000 === 1) content = longLine(next, LONG_MESSAGE_LENGTH, false);
    else if (!landmark && number % 40_000 === 2) content = markdownText(next, LONG_MESSAGE_LENGTH);
    if (number % RARE_EVERY === 0) content = `${RARE_WORD} ${content}`;
    if (landmark && i === count - 1) content = `${lastMessageTag(landmark)} ${content}`;
    const createdAt = conversation.createdAt + (i + 1) * 1000;
    messages.push({
      id: messageId(conversation.id, i),
      conversationId: conversation.id,
      content,
      starred: next() < 0.03,
      order: (i + 1) * 1000,
      createdAt,
      updatedAt: createdAt,
    });
  }
  return messages;
}

export function parkedItems(plan: CorpusPlan, seed = 1): ParkedItem[] {
  const next = random(seed + 101);
  const ids = plan.conversations.map((c) => c.id);
  const perConversation = new Map<string, number>();
  return Array.from({ length: plan.size.parked }, (_, i) => {
    const conversationId = pick(next, ids);
    const order = ((perConversation.get(conversationId) ?? 0) + 1) * 1000;
    perConversation.set(conversationId, order / 1000);
    const createdAt = BASE_TIME + i * 1000;
    return {
      id: `bench-p${String(i).padStart(5, '0')}`,
      conversationId,
      content: markdownText(next, between(next, 20, 2000)),
      title: next() < 0.3 ? shortTitle(next) : '',
      pinned: next() < 0.05,
      order,
      createdAt,
      updatedAt: createdAt,
    };
  });
}
