// Sending, copying and parking: the draft is merged with the conversation's
// fixed content, copied, and recorded as a message (or parked) before the
// editor is reset. Every action notes its context before it waits and stops
// silently when the database, the account or the active conversation changed.
import type { StateCreator } from 'zustand';
import {
  conversationRepo,
  currentDatabase,
  currentDatabaseName,
  messageRepo,
  parkedRepo,
  type CorpusDatabase,
  type Message,
} from '../../store';
import type { WorkbenchKernel } from '../kernel';
import type { WorkbenchState } from '../workbenchStore';
import { copyFailureMessage, copyText } from './copyText';
import { isBlank, mergeWithFixed } from './mergeWithFixed';
import { clearedDraft, fixedContentOf } from './sendRules';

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

/** What an action must find unchanged after every wait to still apply its result. */
interface ActionContext {
  epoch: number;
  db: CorpusDatabase;
  dbName: string;
  activeId: string;
}

export function createSendSlice(
  kernel: WorkbenchKernel,
): StateCreator<WorkbenchState, [], [], SendSlice> {
  return (set, get) => {
    const editable = () => get().ready && kernel.switchingDepth === 0;

    /** The context of an action on the active conversation, or null when editing is refused. */
    const begin = (): ActionContext | null => {
      const { activeId, dbEpoch } = get();
      if (!editable() || activeId === null) return null;
      return { epoch: dbEpoch, db: currentDatabase(), dbName: currentDatabaseName(), activeId };
    };

    const isCurrent = (ctx: ActionContext) => {
      const state = get();
      return (
        state.ready && state.dbEpoch === ctx.epoch && currentDatabase() === ctx.db && state.activeId === ctx.activeId
      );
    };

    /** Copies the text merged with the active conversation's fixed content; false after an error toast. */
    const copyMerged = async (text: string): Promise<boolean> => {
      const state = get();
      try {
        await copyText(mergeWithFixed(text, fixedContentOf(state, state.activeId)));
        return true;
      } catch (reason) {
        get().showToast(copyFailureMessage(reason), 'error');
        return false;
      }
    };

    /** After a change to a message: read the list back and show it if nothing moved. */
    const reloadMessages = async (ctx: ActionContext) => {
      if (!isCurrent(ctx)) return;
      kernel.seq.messages += 1;
      const messages = await messageRepo.listByConversation(ctx.activeId, ctx.db);
      if (isCurrent(ctx)) set({ messages });
    };

    const findMessage = (id: string): Message | undefined => get().messages.find((m) => m.id === id);

    /**
     * Records the draft (as a message or a parked item) and leaves the cleared
     * draft behind. The scheduled save of the old text is dropped first, so no
     * late write brings it back; if recording fails that save is put back.
     */
    const recordAndClear = async (ctx: ActionContext, cleared: string, record: () => Promise<unknown>) => {
      kernel.drafts.cancel();
      try {
        await record();
      } catch (reason) {
        if (isCurrent(ctx)) kernel.drafts.schedule(ctx.activeId, get().draft);
        throw reason;
      }
      await conversationRepo.saveDraft(ctx.activeId, cleared, ctx.db);
      kernel.drafts.clearPending(ctx.dbName, ctx.activeId);
    };

    const resetDraft = (ctx: ActionContext, cleared: string) => ({
      draft: cleared,
      drafts: { ...get().drafts, [ctx.activeId]: cleared },
      draftResetSeq: get().draftResetSeq + 1,
    });

    return {
      async sendMessage() {
        const ctx = begin();
        const { draft, settings } = get();
        if (!ctx || isBlank(draft)) return;
        const cleared = clearedDraft(settings.bottomPadNewlines);
        if (!(await copyMerged(draft))) return;
        // Copied but no longer ours to record: the user moved on meanwhile.
        if (!isCurrent(ctx)) return;
        await recordAndClear(ctx, cleared, () => messageRepo.create(ctx.activeId, draft, ctx.db));
        const messages = await messageRepo.listByConversation(ctx.activeId, ctx.db);
        if (!isCurrent(ctx)) return;
        kernel.seq.messages += 1;
        set({ messages, ...resetDraft(ctx, cleared) });
        get().showToast(SENT_TOAST, 'success');
      },

      async copyMessage(id) {
        const message = findMessage(id);
        if (!message) return;
        if (await copyMerged(message.content)) get().showToast(COPIED_TOAST, 'success');
      },

      async backfillMessage(id) {
        const message = findMessage(id);
        if (!message) return;
        get().setDraft(message.content);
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
        await messageRepo.reorder(ids, ctx.db);
        await reloadMessages(ctx);
      },

      async toggleStarMessage(id) {
        const ctx = begin();
        const message = findMessage(id);
        if (!ctx || !message) return;
        const starred = !message.starred;
        await messageRepo.update(id, { starred }, ctx.db);
        if (!isCurrent(ctx)) return;
        kernel.seq.messages += 1;
        set({ messages: get().messages.map((m) => (m.id === id ? { ...m, starred } : m)) });
      },

      async parkDraft() {
        const ctx = begin();
        const { draft, settings } = get();
        if (!ctx || isBlank(draft)) return;
        const cleared = clearedDraft(settings.bottomPadNewlines);
        await recordAndClear(ctx, cleared, () => parkedRepo.create(ctx.activeId, draft, '', ctx.db));
        const parked = await parkedRepo.listByConversation(ctx.activeId, ctx.db);
        if (!isCurrent(ctx)) return;
        kernel.seq.parked += 1;
        set({ parked, ...resetDraft(ctx, cleared) });
        get().showToast(PARKED_TOAST, 'success');
      },

      async convertParkedToSend(id) {
        const ctx = begin();
        const item = get().parked.find((p) => p.id === id);
        if (!ctx || !item) return;
        if (!(await copyMerged(item.content))) return;
        if (!isCurrent(ctx)) return;
        await messageRepo.create(ctx.activeId, item.content, ctx.db);
        await parkedRepo.remove(id, ctx.db);
        if (!isCurrent(ctx)) return;
        kernel.seq.messages += 1;
        kernel.seq.parked += 1;
        const [messages, parked] = await Promise.all([
          messageRepo.listByConversation(ctx.activeId, ctx.db),
          parkedRepo.listByConversation(ctx.activeId, ctx.db),
        ]);
        if (!isCurrent(ctx)) return;
        set({ messages, parked });
        get().showToast(CONVERTED_TOAST, 'success');
      },
    };
  };
}
