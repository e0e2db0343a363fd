// Committing a polished result to its source conversation: the two-step send
// (source text, then the polished text, whose merge ends on the clipboard) and
// parking. Every step re-checks the context; a half-done commit is rolled back,
// and a rollback that cannot be confirmed locks the task against a second commit.
import {
  conversationRepo,
  currentDatabase,
  messageRepo,
  parkedRepo,
  type Message,
} from '../../store';
import type { WorkbenchStore, WorkbenchState } from '../../workbench';
import { copyText, mergeWithFixed } from '../../workbench/send';
import type { PolishContext, PolishGuards, PolishKeeper } from './polishContext';
import {
  PromptPolishContextChangedError,
  PromptPolishSourceDeletedError,
  PromptPolishSourceDraftChangedError,
  type PromptPolishSession,
} from './polishTypes';

export const SENT_BOTH_TOAST = '已发送原文与润色结果并复制到剪贴板';
export const PARKED_TOAST = '挂起成功';
export const EMPTY_RESULT = '润色结果不能为空';
const SEND_LOCKED = '发送状态无法确认，已锁定重复提交';
const PARK_LOCKED = '挂起状态无法确认，已锁定重复提交';

interface CommitDeps {
  workbench: WorkbenchStore;
  keeper: PolishKeeper;
  guards: PolishGuards;
  session(): PromptPolishSession | null;
  accountUserId(): string | null;
  patchTask(requestId: number, patch: Partial<PromptPolishSession>): void;
}

function messageOf(reason: unknown): string {
  if (typeof reason === 'string') return reason;
  const message = (reason as { message?: unknown } | null)?.message;
  return typeof message === 'string' ? message : '';
}

/** Refusals the window explains itself; they need no toast unless the outcome is uncertain. */
function explainedInWindow(reason: unknown): boolean {
  return reason instanceof PromptPolishSourceDraftChangedError || reason instanceof PromptPolishSourceDeletedError;
}

function withMessage(list: Message[], message: Message): Message[] {
  return [...list.filter((m) => m.id !== message.id), message].sort((a, b) => a.order - b.order);
}

export function createPolishCommits({ workbench, keeper, guards, session: heldTask, accountUserId, patchTask }: CommitDeps) {
  const { kernel } = workbench;
  const get = () => workbench.getState();
  const set = (patch: Partial<WorkbenchState>) => workbench.setState(patch);
  /** The task and its context when a commit may start from them. */
  const committable = (): { session: PromptPolishSession; ctx: PolishContext; text: string } | null => {
    const session = heldTask();
    const ctx = keeper.context;
    if (!session || !ctx || ctx.requestId !== session.requestId) return null;
    if (session.status !== 'ready' || session.actionStatus !== 'idle' || session.result === null) return null;
    return { session, ctx, text: session.result };
  };

  const holdsTask = (ctx: PolishContext) => heldTask()?.requestId === ctx.requestId;

  /** Writes `record` on the context's database while the source still holds; gives its id. */
  async function recordChecked(ctx: PolishContext, record: () => Promise<{ id: string }>): Promise<string> {
    const db = ctx.database;
    return db.transaction('rw', [db.messages, db.parkedItems, db.conversations], async () => {
      guards.checkContext(ctx);
      const { id } = await record();
      await guards.verifySource(ctx);
      return id;
    });
  }

  /**
   * Writes the source's reset draft on the draft chain: behind every save of the
   * old text queued so far, and in place of one still waiting for quiet.
   */
  async function resetSourceDraft(ctx: PolishContext): Promise<void> {
    await kernel.drafts.replace(ctx.conversationId, ctx.resetDraftValue, ctx.database);
    guards.checkContext(ctx);
  }

  /** Undoes a recorded item and puts the draft back; false when that cannot be confirmed. */
  async function rollBack(ctx: PolishContext, remove: () => Promise<void>): Promise<boolean> {
    const db = ctx.database;
    const sameScope =
      currentDatabase() === db && get().dbEpoch === ctx.dbEpoch && accountUserId() === ctx.accountUserId;
    const restored = sameScope ? (get().drafts[ctx.conversationId] ?? ctx.sourceText) : ctx.sourceText;
    try {
      await db.transaction('rw', [db.messages, db.parkedItems, db.conversations, db.tombstones], async () => {
        await remove();
        await conversationRepo.saveDraft(ctx.conversationId, restored, db);
      });
      return true;
    } catch {
      return false;
    }
  }

  /** After a commit: the source conversation's draft is the reset value, in memory too. */
  function settleDraft(ctx: PolishContext): Partial<WorkbenchState> {
    kernel.drafts.clearPending(ctx.database.name, ctx.conversationId);
    const state = get();
    const patch: Partial<WorkbenchState> = { drafts: { ...state.drafts, [ctx.conversationId]: ctx.resetDraftValue } };
    if (state.activeId === ctx.conversationId) {
      patch.draft = ctx.resetDraftValue;
      patch.draftResetSeq = state.draftResetSeq + 1;
    }
    return patch;
  }

  const checkBoth = (ctx: PolishContext) => {
    guards.checkContext(ctx);
    guards.checkSourceInMemory(ctx);
  };

  return {
    async sendPolishedPrompt(): Promise<boolean> {
      const found = committable();
      if (!found) return false;
      const { session, ctx, text } = found;
      if (!guards.isCurrent(ctx)) {
        const message = new PromptPolishContextChangedError().message;
        patchTask(ctx.requestId, { error: message });
        get().showToast(message, 'error');
        return false;
      }
      if (text.trim() === '') {
        patchTask(ctx.requestId, { error: EMPTY_RESULT });
        return false;
      }
      let sourceMessageId = session.originalMessageId;
      patchTask(ctx.requestId, {
        actionStatus: 'sending',
        sendPhase: sourceMessageId ? 'sending-polished' : 'sending-original',
        error: null,
      });
      let unconfirmedSourceId: string | null = null;
      let polishedId: string | null = null;
      try {
        await kernel.drafts.flush();
        await guards.verifySource(ctx);
        if (!sourceMessageId) {
          await copyText(ctx.sourceText);
          await guards.verifySource(ctx);
          const db = ctx.database;
          const message = await db.transaction('rw', db.messages, async () => {
            guards.checkContext(ctx);
            const created = await messageRepo.create(ctx.conversationId, ctx.sourceText, db);
            guards.checkContext(ctx);
            return created;
          });
          unconfirmedSourceId = message.id;
          await guards.verifySource(ctx);
          sourceMessageId = message.id;
          unconfirmedSourceId = null;
          kernel.seq.messages += 1;
          if (holdsTask(ctx)) {
            if (get().activeId === ctx.conversationId) set({ messages: withMessage(get().messages, message) });
            patchTask(ctx.requestId, { originalMessageId: message.id, sendPhase: 'original-sent' });
          }
        }
        await guards.verifySource(ctx);
        patchTask(ctx.requestId, { originalMessageId: sourceMessageId, sendPhase: 'sending-polished' });
        // The polished text goes last, so the clipboard ends up holding it.
        await copyText(mergeWithFixed(text, ctx.fixedContentSnapshot));
        await guards.verifySource(ctx);
        polishedId = await recordChecked(ctx, () => messageRepo.create(ctx.conversationId, text, ctx.database));
        await resetSourceDraft(ctx);
        checkBoth(ctx);
        const messages = await messageRepo.listByConversation(ctx.conversationId, ctx.database);
        checkBoth(ctx);
        kernel.seq.messages += 1;
        set({
          ...settleDraft(ctx),
          ...(get().activeId === ctx.conversationId ? { messages } : {}),
        });
        patchTask(ctx.requestId, { status: 'ready', actionStatus: 'committed', sendPhase: 'completed', error: null });
        get().showToast(SENT_BOTH_TOAST, 'success');
        return true;
      } catch (failure) {
        let uncertain = false;
        const recorded = polishedId;
        if (recorded !== null && !(await rollBack(ctx, () => messageRepo.remove(recorded, ctx.database)))) uncertain = true;
        if (unconfirmedSourceId !== null) {
          try {
            await messageRepo.remove(unconfirmedSourceId, ctx.database);
          } catch {
            uncertain = true;
            sourceMessageId = unconfirmedSourceId;
          }
        }
        if (holdsTask(ctx)) {
          const message = uncertain ? SEND_LOCKED : messageOf(failure) || '发送润色结果失败';
          patchTask(ctx.requestId, {
            error: message,
            status: 'ready',
            actionStatus: uncertain ? 'committed' : 'idle',
            sendPhase: sourceMessageId ? 'original-sent' : 'idle',
            originalMessageId: sourceMessageId ?? null,
          });
          if (uncertain || !explainedInWindow(failure)) get().showToast(message, 'error');
        }
        return false;
      }
    },

    async parkPolishedPrompt(): Promise<boolean> {
      const found = committable();
      if (!found || !guards.isCurrent(found.ctx)) return false;
      const { ctx, text } = found;
      if (text.trim() === '') {
        patchTask(ctx.requestId, { error: EMPTY_RESULT });
        return false;
      }
      patchTask(ctx.requestId, { actionStatus: 'parking', error: null });
      let parkedId: string | null = null;
      try {
        await kernel.drafts.flush();
        await guards.verifySource(ctx);
        parkedId = await recordChecked(ctx, () => parkedRepo.create(ctx.conversationId, text, '', ctx.database));
        await resetSourceDraft(ctx);
        checkBoth(ctx);
        const parked = await parkedRepo.listByConversation(ctx.conversationId, ctx.database);
        checkBoth(ctx);
        kernel.seq.parked += 1;
        set({
          ...settleDraft(ctx),
          ...(get().activeId === ctx.conversationId ? { parked } : {}),
        });
        patchTask(ctx.requestId, { status: 'ready', actionStatus: 'committed', error: null });
        get().showToast(PARKED_TOAST, 'success');
        return true;
      } catch (failure) {
        const recorded = parkedId;
        const uncertain = recorded !== null && !(await rollBack(ctx, () => parkedRepo.remove(recorded, ctx.database)));
        if (holdsTask(ctx)) {
          const message = uncertain ? PARK_LOCKED : messageOf(failure) || '挂起润色结果失败';
          patchTask(ctx.requestId, { error: message, status: 'ready', actionStatus: uncertain ? 'committed' : 'idle' });
          if (uncertain || !explainedInWindow(failure)) get().showToast(message, 'error');
        }
        return false;
      }
    },
  };
}
