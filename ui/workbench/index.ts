export {
  createWorkbenchStore,
  useWorkbench,
  workbenchFeatures,
  type WorkbenchState,
  type WorkbenchStore,
} from './workbenchStore';
export { raiseAllSequences, type WorkbenchKernel } from './kernel';
export { type WorkbenchHooks, type FeatureRegistry } from './featureHooks';
export { type PromptPolishSession, type PromptPolishStatus, type ComposeSession, isPolishing } from './polishSlice';
export { DRAFT_SAVE_DELAY_MS } from './draftSaver';
export { flushWhenPageHides } from './flushOnHide';
export { reloadWhenOtherTabsWrite } from './otherTabReload';
export { TOAST_LIFETIME_MS, type Toast, type ToastType } from './toastsSlice';
export { DEFAULT_CONVERSATION_TITLE } from './conversationsSlice';
export { initialDraft, BOTTOM_PAD } from './conversationRules';
export { ConversationColumn, Brand } from './conversationColumn';
export { InputArea } from './InputArea';
export { RightColumn } from './rightColumn';
export { FixedSelector } from './fixed';
