// A conversation opens with its latest messages, enough to fill the view, so
// opening a long history costs no more than a short one. The whole history is
// read right after and takes the list's place unless something changed it meanwhile.
import { afterNextPaint } from '../lib';
import { messageRepo, parkedRepo, type CorpusDatabase, type Message, type ParkedItem } from '../store';
import type { ActionContext } from './actionContext';
import type { WorkbenchKernel } from './kernel';
import type { WorkbenchState } from './workbenchStore';

/** More cards than the tallest window shows, with the virtual list's extra rows around them. */
export const LATEST_MESSAGES = 60;

export interface OpenedLists {
  messages: Message[];
  /** False while `messages` holds only the latest ones of a longer history. */
  messagesComplete: boolean;
  parked: ParkedItem[];
}

/** What opening conversation `id` shows first: its latest messages and its parked items. */
export async function readOpenedLists(id: string, db: CorpusDatabase): Promise<OpenedLists> {
  const [latest, parked] = await Promise.all([
    messageRepo.listLatest(id, LATEST_MESSAGES, db),
    parkedRepo.listByConversation(id, db),
  ]);
  return { messages: latest.messages, messagesComplete: latest.complete, parked };
}

/** Everything of conversation `id`, for a reload that must not lose the reader's place. */
export async function readWholeLists(id: string, db: CorpusDatabase): Promise<OpenedLists> {
  const [messages, parked] = await Promise.all([
    messageRepo.listByConversation(id, db),
    parkedRepo.listByConversation(id, db),
  ]);
  return { messages, messagesComplete: true, parked };
}

/**
 * While the active conversation shows only its latest messages, reads its whole
 * history and shows it. A change of the list during the read (a send, a star)
 * makes it read again, so the history shown is never older than the list was;
 * it stops once the context (database, active conversation) moved.
 */
export async function completeHistory(
  kernel: WorkbenchKernel,
  ctx: ActionContext,
  get: () => WorkbenchState,
  set: (partial: Partial<WorkbenchState>) => void,
): Promise<void> {
  const id = ctx.activeId;
  if (id === null || get().messagesComplete) return;
  // The latest messages are painted first; reading the rest would hold that frame back.
  await afterNextPaint();
  while (id !== null && ctx.holds() && !get().messagesComplete) {
    const seq = kernel.seq.messages;
    const messages = await messageRepo.listByConversation(id, ctx.db);
    if (ctx.holds() && !get().messagesComplete && kernel.seq.messages === seq) {
      kernel.seq.messages += 1;
      set({ messages, messagesComplete: true });
    }
  }
}

/**
 * A reorder of the latest messages as a reorder of the whole history: the older
 * messages (those of `stored` not among `reordered`) keep their place before them.
 */
export function withOlderMessages(stored: readonly { id: string }[], reordered: readonly string[]): string[] {
  const moved = new Set(reordered);
  return [...stored.filter((m) => !moved.has(m.id)).map((m) => m.id), ...reordered];
}
