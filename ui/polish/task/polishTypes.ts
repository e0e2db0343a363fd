// The polishing task as the workbench store holds it, and the errors that refuse
// a commit whose context moved on.
export type PolishStatus = 'polishing' | 'ready' | 'error' | 'cancelled';
export type PolishActionStatus = 'idle' | 'sending' | 'parking' | 'committed';
export type SendPhase = 'idle' | 'sending-original' | 'original-sent' | 'sending-polished' | 'completed';
export type PolishPresentation = 'expanded' | 'minimized';

export interface PromptPolishSession {
  requestId: number;
  status: PolishStatus;
  actionStatus: PolishActionStatus;
  sourceText: string;
  result: string | null;
  error: string | null;
  conversationId: string;
  dbEpoch: number;
  accountUserId: string | null;
  progressPercent: number;
  progressStage: string;
  progressLabel: string;
  sendPhase: SendPhase;
  originalMessageId: string | null;
  fixedContentSnapshot: string;
  resetDraftValue: string;
}

export interface PromptPolishReplacement {
  /** The task whose unadopted result would be replaced. */
  requestId: number;
  conversationId: string;
  sourceText: string;
  dbEpoch: number;
  accountUserId: string | null;
}

export type PolishDispositionKind = 'start-new' | 'confirm-replace' | 'resume-current' | 'resume-existing' | 'unavailable';

export interface PolishDisposition {
  disposition: PolishDispositionKind;
  sourceConversationId: string | null;
  isSourceConversationActive: boolean;
}

export class PromptPolishContextChangedError extends Error {
  constructor() {
    super('账号、对话或原草稿已切换，请重新润色');
    this.name = 'PromptPolishContextChangedError';
  }
}

export class PromptPolishSourceDraftChangedError extends Error {
  constructor() {
    super('来源会话草稿已修改，请返回原会话处理后再提交');
    this.name = 'PromptPolishSourceDraftChangedError';
  }
}

export class PromptPolishSourceDeletedError extends Error {
  constructor() {
    super('来源会话已删除，无法提交润色结果');
    this.name = 'PromptPolishSourceDeletedError';
  }
}

/** A live task exists, is not cancelled and has not been committed. */
export function isLiveTask(session: PromptPolishSession | null): session is PromptPolishSession {
  return session !== null && session.status !== 'cancelled' && session.actionStatus !== 'committed';
}
