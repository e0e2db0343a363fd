export { ActionRow, AiOptimizeButton } from './ActionRow';
export { aiOptimizeBlockReason } from './aiOptimizeBlockReason';
export { useEditorKeyHandler } from './useEditorKeyHandler';
export { handleEditorKey, AI_EMPTY_INPUT_TOAST, type EditorKeyTarget } from './editorKeys';
