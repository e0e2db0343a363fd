// Sending, copying and parking: the draft is merged with the conversation's
// fixed content, copied, and recorded as a message (or parked) before the
// editor is reset. Every action notes its context before it waits and stops
// silently when the database, the account or the active conversation changed.
import type { StateCreator } from 'zustand';
import { messageRepo, parkedRepo, type Message } from '../../store';
import { createActionContexts, type ConversationContext } from '../actionContext';
import type { WorkbenchKernel } from '../kernel';
import { withOlderMessages } from '../messageHistory';
import type { WorkbenchState } from '../workbenchStore';
import { createCommitSteps } from './commitSteps';
import { isBlank } from './blankText';
import { clearedDraft } from './sendRules';

export const SENT_TOAST = '已合并复制到剪贴板';
export const COPIED_TOAST = '已复制（含固定内容）';
export const PARKED_TOAST = '挂起成功';
export const CONVERTED_TOAST = '已转为发送并复制';

export interface SendSlice {
  sendMessage(): Promise<void>;
  copyMessage(id: string): Promise<void>;
  backfillMessage(id: string): Promise<void>;
  editMessage(id: string, text: string): Promise<void>;
  deleteMessage(id: string): Promise<void>;
  reorderMessages(ids: string[]): Promise<void>;
  toggleStarMessage(id: string): Promise<void>;
  parkDraft(): Promise<void>;
  convertParkedToSend(id: string): Promise<void>;
}

export function createSendSlice(
  kernel: WorkbenchKernel,
): StateCreator<WorkbenchState, [], [], SendSlice> {
  return (set, get) => {
    const contexts = createActionContexts(kernel, get, set);
    const begin = contexts.beginOnConversation;
    const { copyMerged, recordAndClear, resetDraft, replaceDraft, conversationStillExists } = createCommitSteps(
      kernel,
      get,
      set,
    );

    /** After a change to a message: read the list back and show it if nothing moved. */
    const reloadMessages = (ctx: ConversationContext) =>
      ctx.reload('messages', (db) => messageRepo.listByConversation(ctx.activeId, db));

    const findMessage = (id: string): Message | undefined => get().messages.find((m) => m.id === id);

    async function send() {
      const ctx = begin();
      const { draft, settings } = get();
      if (!ctx || isBlank(draft)) return;
      if (!(await conversationStillExists(ctx))) return;
      const cleared = clearedDraft(settings.bottomPadNewlines);
      if (!(await copyMerged(draft, ctx.activeId))) return;
      // Copied but no longer ours to record: the user moved on meanwhile.
      if (!ctx.holds()) return;
      await recordAndClear(
        ctx,
        cleared,
        () => messageRepo.create(ctx.activeId, draft, ctx.db),
        (sent) => {
          // The new message goes last: the list is not read again, which would load
          // every text of the conversation, however long, for one new card.
          if (ctx.patch('messages', (messages) => [...messages, sent], () => resetDraft(ctx, cleared))) {
            get().showToast(SENT_TOAST, 'success');
          }
        },
      );
    }

    async function park() {
      const ctx = begin();
      const { draft, settings } = get();
      if (!ctx || isBlank(draft)) return;
      if (!(await conversationStillExists(ctx))) return;
      const cleared = clearedDraft(settings.bottomPadNewlines);
      await recordAndClear(ctx, cleared, () => parkedRepo.create(ctx.activeId, draft, '', ctx.db));
      const parked = await parkedRepo.listByConversation(ctx.activeId, ctx.db);
      if (!ctx.holds()) return;
      kernel.seq.parked += 1;
      set({ parked, ...resetDraft(ctx, cleared) });
      get().showToast(PARKED_TOAST, 'success');
    }

    async function convert(id: string) {
      const ctx = begin();
      const item = get().parked.find((p) => p.id === id);
      if (!ctx || !item) return;
      if (!(await conversationStillExists(ctx))) return;
      if (!(await copyMerged(item.content, ctx.activeId))) return;
      if (!ctx.holds()) return;
      await messageRepo.create(ctx.activeId, item.content, ctx.db);
      await parkedRepo.remove(id, ctx.db);
      if (!ctx.holds()) return;
      kernel.seq.messages += 1;
      kernel.seq.parked += 1;
      const [messages, parked] = await Promise.all([
        messageRepo.listByConversation(ctx.activeId, ctx.db),
        parkedRepo.listByConversation(ctx.activeId, ctx.db),
      ]);
      if (!ctx.holds()) return;
      set({ messages, parked });
      get().showToast(CONVERTED_TOAST, 'success');
    }

    return {
      sendMessage: () => kernel.once.run(`send:${get().activeId}`, send),
      parkDraft: () => kernel.once.run(`park:${get().activeId}`, park),
      convertParkedToSend: (id) => kernel.once.run(`convert:${get().activeId}`, () => convert(id)),

      async copyMessage(id) {
        const message = findMessage(id);
        if (!message) return;
        if (await copyMerged(message.content, get().activeId)) get().showToast(COPIED_TOAST, 'success');
      },

      async backfillMessage(id) {
        const ctx = begin();
        const message = findMessage(id);
        if (!ctx || !message) return;
        // The draft is written before the message goes, so the text is never only in memory.
        await replaceDraft(ctx, message.content);
        await get().deleteMessage(id);
      },

      async editMessage(id, text) {
        const ctx = begin();
        if (!ctx || !findMessage(id)) return;
        await messageRepo.update(id, { content: text }, ctx.db);
        await reloadMessages(ctx);
      },

      async deleteMessage(id) {
        const ctx = begin();
        if (!ctx) return;
        await messageRepo.remove(id, ctx.db);
        await reloadMessages(ctx);
      },

      async reorderMessages(ids) {
        const ctx = begin();
        if (!ctx) return;
        // A list still showing only the latest messages reorders those after the older ones.
        const whole = get().messagesComplete
          ? ids
          : withOlderMessages(await messageRepo.listByConversation(ctx.activeId, ctx.db), ids);
        if (!ctx.holds()) return;
        await messageRepo.reorder(whole, ctx.db);
        await reloadMessages(ctx);
      },

      async toggleStarMessage(id) {
        const ctx = begin();
        const message = findMessage(id);
        if (!ctx || !message) return;
        const starred = !message.starred;
        await messageRepo.update(id, { starred }, ctx.db);
        if (!ctx.holds()) return;
        kernel.seq.messages += 1;
        set({ messages: get().messages.map((m) => (m.id === id ? { ...m, starred } : m)) });
      },

    };
  };
}
