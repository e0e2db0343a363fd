export { createWorkbenchStore, useWorkbench, type WorkbenchState, type WorkbenchStore } from './store';
export { raiseAllSequences, type WorkbenchKernel, type KernelIntegrations } from './kernel';
export { DRAFT_SAVE_DELAY_MS } from './draftSaver';
export { TOAST_LIFETIME_MS, type Toast, type ToastType } from './toastsSlice';
export { DEFAULT_CONVERSATION_TITLE } from './conversationsSlice';
export { initialDraft, BOTTOM_PAD } from './conversationRules';
export { ConversationColumn, Brand } from './conversationColumn';
export { InputArea } from './InputArea';
