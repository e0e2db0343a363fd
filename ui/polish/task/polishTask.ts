// The polishing task: at most one at a time, started from the active
// conversation's draft, rewritten by the polish protocol, and committed back to its
// source conversation by sending or parking. It sits above the workbench store,
// reads and writes it, and mirrors the task into its `promptPolishSession`.
import { create, type StoreApi, type UseBoundStore } from 'zustand';
import { currentDatabase, type AiServiceConfig } from '../../store';
import type { WorkbenchStore } from '../../workbench';
import { clearedDraft, fixedContentOf, isBlank } from '../../workbench/send';
import { AiRequestCancelledError } from '../client';
import { polishPrompt } from '../protocol';
import { createPolishCommits } from './polishCommits';
import { createPolishKeeper, polishGuards, type PolishContext } from './polishContext';
import { CANCELLED_STAGE, FAILED_STAGE, stageForEvent, STAGE_EDITABLE, STAGE_WAITING } from './polishStages';
import {
  isLiveTask,
  type PolishDisposition,
  type PolishPresentation,
  type PromptPolishReplacement,
  type PromptPolishSession,
} from './polishTypes';

export const CONTENT_CHANGED_TOAST = '当前内容已变化，旧结果已保留，请再次点击 AI优化';
const POLISH_FAILED = 'AI 润色失败，请稍后重试';

export interface PolishState {
  composeOpen: boolean;
  promptPolishSession: PromptPolishSession | null;
  promptPolishPresentation: PolishPresentation;
  promptPolishReplacement: PromptPolishReplacement | null;
  startAiOptimize(): Promise<void>;
  preparePromptPolish(): PolishDisposition;
  requestPromptPolish(): Promise<boolean>;
  replacePromptPolish(): Promise<boolean>;
  dismissPromptPolishReplacement(): void;
  cancelPromptPolish(): void;
  minimizePromptPolish(): boolean;
  restorePromptPolish(): boolean;
  setPolishedPrompt(text: string): void;
  resetPromptPolish(options?: { force?: boolean }): boolean;
  sendPolishedPrompt(): Promise<boolean>;
  parkPolishedPrompt(): Promise<boolean>;
  closeCompose(): void;
  /** A database switch begins: the task belongs to the old database and ends. */
  endForDatabaseSwitch(): void;
}

export type PolishStore = UseBoundStore<StoreApi<PolishState>>;

export interface PolishTaskOptions {
  /** The signed-in account user's id, or null when signed out; the workbench's `accountUser` by default. */
  accountUserId?: () => string | null;
}

export function createPolishTask(workbench: WorkbenchStore, options: PolishTaskOptions = {}): PolishStore {
  const store = create<PolishState>()((set, get) => {
    const wb = () => workbench.getState();
    const { kernel } = workbench;
    const keeper = createPolishKeeper();
    const accountUserId = options.accountUserId ?? (() => wb().accountUser?.id ?? null);
    const guards = polishGuards({
      keeper,
      heldRequestId: () => get().promptPolishSession?.requestId,
      workbench: wb,
      accountUserId,
    });
    const editable = () => wb().ready && kernel.switchingDepth === 0;

    const patchTask = (requestId: number, patch: Partial<PromptPolishSession>) => {
      const session = get().promptPolishSession;
      if (session?.requestId === requestId) set({ promptPolishSession: { ...session, ...patch } });
    };

    /** Stops the running request and forgets the context. */
    const abandon = () => {
      keeper.cancel?.abort();
      keeper.cancel = null;
      keeper.context = null;
    };

    const openWindow = () => set({ composeOpen: true, promptPolishPresentation: 'expanded', promptPolishReplacement: null });

    const removeTask = () => {
      abandon();
      set({ promptPolishSession: null, promptPolishPresentation: 'expanded' });
    };

    /** The context a retry of a failed task may reuse, or null. */
    const retryableContext = (session: PromptPolishSession): PolishContext | null => {
      const ctx = keeper.context;
      if (!ctx || ctx.requestId !== session.requestId) return null;
      if (currentDatabase() !== ctx.database || wb().dbEpoch !== session.dbEpoch) return null;
      return accountUserId() === session.accountUserId ? ctx : null;
    };

    async function runPolish(ctx: PolishContext, controller: AbortController): Promise<boolean> {
      const { aiBaseUrl, aiModel, aiApiKey } = wb().settings;
      const config: AiServiceConfig = { baseUrl: aiBaseUrl, model: aiModel, apiKey: aiApiKey };
      const stillPolishing = () =>
        guards.isCurrent(ctx) && get().promptPolishSession?.status === 'polishing';
      try {
        const markdown = await polishPrompt(config, ctx.sourceText, {
          signal: controller.signal,
          onProgress(event) {
            const next = stageForEvent(event);
            const session = get().promptPolishSession;
            // Notices never move the stage back, and only count for this polishing task.
            if (stillPolishing() && session && next.progressPercent > session.progressPercent) patchTask(ctx.requestId, next);
          },
        });
        if (!stillPolishing()) {
          const session = get().promptPolishSession;
          if (session?.requestId === ctx.requestId && session.status === 'polishing') removeTask();
          return false;
        }
        if (keeper.cancel === controller) keeper.cancel = null;
        patchTask(ctx.requestId, { status: 'ready', result: markdown, error: null, ...STAGE_EDITABLE });
        return true;
      } catch (error) {
        const cancelled = controller.signal.aborted || error instanceof AiRequestCancelledError;
        if (get().promptPolishSession?.requestId !== ctx.requestId) return false;
        if (!cancelled && !guards.isCurrent(ctx)) {
          removeTask();
          return false;
        }
        if (keeper.cancel === controller) keeper.cancel = null;
        patchTask(
          ctx.requestId,
          cancelled
            ? { status: 'cancelled', result: null, error: null, ...CANCELLED_STAGE }
            : {
                status: 'error',
                result: null,
                error: (error instanceof Error && error.message) || POLISH_FAILED,
                ...FAILED_STAGE,
              },
        );
        return false;
      }
    }

    const slice: PolishState = {
      composeOpen: false,
      promptPolishSession: null,
      promptPolishPresentation: 'expanded',
      promptPolishReplacement: null,

      async startAiOptimize() {
        if (get().preparePromptPolish().disposition === 'start-new') await get().requestPromptPolish();
      },

      preparePromptPolish() {
        const state = wb();
        const session = get().promptPolishSession;
        const { activeId, draft } = state;
        if (isLiveTask(session)) {
          const sourceActive = activeId === session.conversationId;
          const summary = { sourceConversationId: session.conversationId, isSourceConversationActive: sourceActive };
          const wantsOther =
            session.status !== 'polishing' &&
            session.actionStatus === 'idle' &&
            editable() &&
            activeId !== null &&
            !isBlank(draft) &&
            (!sourceActive || draft !== session.sourceText);
          if (wantsOther) {
            set({
              composeOpen: false,
              promptPolishPresentation: 'expanded',
              promptPolishReplacement: {
                requestId: session.requestId,
                conversationId: activeId,
                sourceText: draft,
                dbEpoch: state.dbEpoch,
                accountUserId: accountUserId(),
              },
            });
            return { disposition: 'confirm-replace', ...summary };
          }
          openWindow();
          return { disposition: sourceActive ? 'resume-current' : 'resume-existing', ...summary };
        }
        if (!editable() || activeId === null || isBlank(draft)) {
          return { disposition: 'unavailable', sourceConversationId: null, isSourceConversationActive: false };
        }
        openWindow();
        return { disposition: 'start-new', sourceConversationId: activeId, isSourceConversationActive: true };
      },

      async requestPromptPolish() {
        const state = wb();
        const session = get().promptPolishSession;
        let retry: PolishContext | null = null;
        if (isLiveTask(session)) {
          if (session.status !== 'error') {
            set({ composeOpen: true, promptPolishPresentation: 'expanded' });
            return true;
          }
          retry = retryableContext(session);
          if (!retry) return false;
        }
        const sourceId = retry?.conversationId ?? state.activeId;
        if (!editable() || sourceId === null || (!retry && isBlank(state.draft))) return false;

        abandon();
        const controller = new AbortController();
        keeper.cancel = controller;
        keeper.lastRequestId += 1;
        const ctx: PolishContext = {
          requestId: keeper.lastRequestId,
          database: currentDatabase(),
          conversationId: sourceId,
          dbEpoch: state.dbEpoch,
          accountUserId: accountUserId(),
          sourceText: retry?.sourceText ?? state.draft,
          fixedContentSnapshot: retry?.fixedContentSnapshot ?? fixedContentOf(state, sourceId),
          resetDraftValue: retry?.resetDraftValue ?? clearedDraft(state.settings.bottomPadNewlines),
        };
        keeper.context = ctx;
        set({
          composeOpen: true,
          promptPolishPresentation: 'expanded',
          promptPolishReplacement: null,
          promptPolishSession: {
            requestId: ctx.requestId,
            status: 'polishing',
            actionStatus: 'idle',
            sourceText: ctx.sourceText,
            result: null,
            error: null,
            conversationId: ctx.conversationId,
            dbEpoch: ctx.dbEpoch,
            accountUserId: ctx.accountUserId,
            ...STAGE_WAITING,
            sendPhase: 'idle',
            originalMessageId: null,
            fixedContentSnapshot: ctx.fixedContentSnapshot,
            resetDraftValue: ctx.resetDraftValue,
          },
        });
        return runPolish(ctx, controller);
      },

      async replacePromptPolish() {
        const state = wb();
        const question = get().promptPolishReplacement;
        const session = get().promptPolishSession;
        const valid =
          question !== null &&
          session !== null &&
          session.requestId === question.requestId &&
          session.status !== 'polishing' &&
          session.actionStatus === 'idle' &&
          keeper.context !== null &&
          guards.isCurrent(keeper.context) &&
          editable() &&
          state.activeId === question.conversationId &&
          state.draft === question.sourceText &&
          state.dbEpoch === question.dbEpoch &&
          accountUserId() === question.accountUserId;
        if (!valid) {
          set({ promptPolishReplacement: null });
          if (question) wb().showToast(CONTENT_CHANGED_TOAST, 'info');
          return false;
        }
        get().resetPromptPolish({ force: true });
        return get().requestPromptPolish();
      },

      dismissPromptPolishReplacement() {
        set({ promptPolishReplacement: null });
      },

      cancelPromptPolish() {
        const session = get().promptPolishSession;
        if (session?.status !== 'polishing') return;
        abandon();
        patchTask(session.requestId, { status: 'cancelled', actionStatus: 'idle', result: null, error: null, ...CANCELLED_STAGE });
      },

      minimizePromptPolish() {
        const session = get().promptPolishSession;
        if (!session || session.status === 'cancelled') return false;
        set({ composeOpen: false, promptPolishPresentation: 'minimized' });
        return true;
      },

      restorePromptPolish() {
        const session = get().promptPolishSession;
        if (!session || session.status === 'cancelled') return false;
        openWindow();
        return true;
      },

      setPolishedPrompt(text) {
        const session = get().promptPolishSession;
        if (session?.actionStatus !== 'idle') return;
        patchTask(session.requestId, { status: 'ready', result: text, error: null });
      },

      resetPromptPolish(options = {}) {
        const session = get().promptPolishSession;
        if (session && session.status !== 'cancelled' && !options.force) return false;
        abandon();
        set({ promptPolishSession: null, promptPolishPresentation: 'expanded', promptPolishReplacement: null });
        return true;
      },

      ...createPolishCommits({
        workbench,
        keeper,
        guards,
        session: () => get().promptPolishSession,
        accountUserId,
        patchTask,
      }),

      closeCompose() {
        set({ composeOpen: false });
      },

      endForDatabaseSwitch() {
        abandon();
        set({ composeOpen: false, promptPolishSession: null, promptPolishReplacement: null, promptPolishPresentation: 'expanded' });
      },
    };
    return slice;
  });
  // The workbench shows the task too (the AI button reads whether it is polishing).
  store.subscribe((state, previous) => {
    if (state.promptPolishSession !== previous.promptPolishSession) {
      workbench.setState({ promptPolishSession: state.promptPolishSession });
    }
  });
  return store;
}
