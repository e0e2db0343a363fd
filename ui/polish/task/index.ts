export { createPolishTask, CONTENT_CHANGED_TOAST, type PolishState, type PolishStore, type PolishTaskOptions } from './polishTask';
export { SENT_BOTH_TOAST, EMPTY_RESULT } from './polishCommits';
export {
  isLiveTask,
  PromptPolishContextChangedError,
  PromptPolishSourceDeletedError,
  PromptPolishSourceDraftChangedError,
  type PolishDisposition,
  type PolishPresentation,
  type PromptPolishReplacement,
  type PromptPolishSession,
  type SendPhase,
} from './polishTypes';
