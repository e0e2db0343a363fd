// The steps that commit a draft to its conversation, shared by the send and
// park actions here and by the polishing window's two-step send.
import { conversationRepo } from '../../store';
import type { ConversationContext } from '../actionContext';
import type { WorkbenchKernel } from '../kernel';
import type { WorkbenchState } from '../workbenchStore';
import { copyFailureMessage, copyText } from './copyText';
import { mergeWithFixed } from './mergeWithFixed';
import { fixedContentOf } from './sendRules';

export interface CommitSteps {
  /** Copies the text merged with the conversation's fixed content; false after an error toast. */
  copyMerged(text: string, conversationId: string | null): Promise<boolean>;
  /**
   * Records the draft (as a message or a parked item) and writes the cleared
   * draft behind every save of the old text. If recording fails the dropped
   * save is put back and the failure goes to the caller. `recorded` runs once
   * the record is written and the cleared draft queued, so what was recorded
   * shows without waiting for that write; resolves once it is stored.
   */
  recordAndClear<T>(
    ctx: ConversationContext,
    cleared: string,
    record: () => Promise<T>,
    recorded?: (value: T) => void,
  ): Promise<void>;
  /** The store fields of a draft the system replaced: the editor takes the new text. */
  resetDraft(ctx: ConversationContext, cleared: string): Partial<WorkbenchState>;
  /** Shows and writes a new draft for the active conversation at once (a back-fill). */
  replaceDraft(ctx: ConversationContext, text: string): Promise<void>;
  /**
   * Whether the conversation is still in the database: another tab may have
   * deleted it. If not, says so and reloads the lists; nothing is recorded.
   */
  conversationStillExists(ctx: ConversationContext): Promise<boolean>;
}

export const CONVERSATION_GONE_TOAST = '该对话已在其他窗口中删除，内容未记录';

export function createCommitSteps(
  kernel: WorkbenchKernel,
  get: () => WorkbenchState,
  set: (partial: Partial<WorkbenchState>) => void,
): CommitSteps {
  return {
    async copyMerged(text, conversationId) {
      try {
        await copyText(mergeWithFixed(text, fixedContentOf(get(), conversationId)));
        return true;
      } catch (reason) {
        get().showToast(copyFailureMessage(reason), 'error');
        return false;
      }
    },

    async recordAndClear(ctx, cleared, record, recorded) {
      kernel.drafts.cancel();
      let value;
      try {
        value = await record();
      } catch (reason) {
        if (ctx.holds()) kernel.drafts.schedule(ctx.activeId, get().draft);
        throw reason;
      }
      const clearing = kernel.drafts.replace(ctx.activeId, cleared, ctx.db);
      recorded?.(value);
      await clearing;
    },

    resetDraft(ctx, cleared) {
      return {
        draft: cleared,
        drafts: { ...get().drafts, [ctx.activeId]: cleared },
        draftResetSeq: get().draftResetSeq + 1,
      };
    },

    async conversationStillExists(ctx) {
      if (await conversationRepo.get(ctx.activeId, ctx.db)) return true;
      if (ctx.holds()) {
        get().showToast(CONVERSATION_GONE_TOAST, 'error');
        get().reloadAll().catch(() => undefined);
      }
      return false;
    },

    async replaceDraft(ctx, text) {
      set({ draft: text, drafts: { ...get().drafts, [ctx.activeId]: text } });
      await kernel.drafts.replace(ctx.activeId, text, ctx.db);
    },
  };
}
