// The context of a polishing task, kept beside the store: what must still hold
// (database, epoch, account, conversation, draft) for its result to be committed.
import { conversationRepo, currentDatabase, type CorpusDatabase } from '../../store';
import type { WorkbenchState } from '../../workbench';
import {
  PromptPolishContextChangedError,
  PromptPolishSourceDeletedError,
  PromptPolishSourceDraftChangedError,
} from './polishTypes';

export interface PolishContext {
  requestId: number;
  database: CorpusDatabase;
  conversationId: string;
  dbEpoch: number;
  accountUserId: string | null;
  sourceText: string;
  fixedContentSnapshot: string;
  resetDraftValue: string;
}

/** The one context and cancel handle of the store's current task. */
export interface PolishKeeper {
  context: PolishContext | null;
  cancel: AbortController | null;
  lastRequestId: number;
}

export function createPolishKeeper(): PolishKeeper {
  return { context: null, cancel: null, lastRequestId: 0 };
}

export interface PolishGuards {
  isCurrent(ctx: PolishContext): boolean;
  /** Raises the context error unless the context is current. */
  checkContext(ctx: PolishContext): void;
  /** The source conversation is still listed and its draft in memory is the source text. */
  checkSourceInMemory(ctx: PolishContext): void;
  /** Both checks, before and after reading the source conversation back from its database. */
  verifySource(ctx: PolishContext): Promise<void>;
}

export interface GuardSources {
  keeper: PolishKeeper;
  /** The request id of the task the polish store holds, if any. */
  heldRequestId(): number | undefined;
  workbench(): WorkbenchState;
  accountUserId(): string | null;
}

export function polishGuards({ keeper, heldRequestId, workbench: get, accountUserId }: GuardSources): PolishGuards {
  const isCurrent = (ctx: PolishContext) =>
    keeper.context === ctx &&
    heldRequestId() === ctx.requestId &&
    currentDatabase() === ctx.database &&
    get().dbEpoch === ctx.dbEpoch &&
    accountUserId() === ctx.accountUserId;

  const checkContext = (ctx: PolishContext) => {
    if (!isCurrent(ctx)) throw new PromptPolishContextChangedError();
  };

  const checkSourceInMemory = (ctx: PolishContext) => {
    const state = get();
    const conversation = state.conversations.find((c) => c.id === ctx.conversationId);
    if (!conversation) throw new PromptPolishSourceDeletedError();
    if ((state.drafts[ctx.conversationId] ?? conversation.draft) !== ctx.sourceText) {
      throw new PromptPolishSourceDraftChangedError();
    }
  };

  return {
    isCurrent,
    checkContext,
    checkSourceInMemory,
    async verifySource(ctx) {
      checkContext(ctx);
      checkSourceInMemory(ctx);
      const stored = await conversationRepo.get(ctx.conversationId, ctx.database);
      checkContext(ctx);
      checkSourceInMemory(ctx);
      if (!stored) throw new PromptPolishSourceDeletedError();
      if (stored.draft !== ctx.sourceText) throw new PromptPolishSourceDraftChangedError();
    },
  };
}
