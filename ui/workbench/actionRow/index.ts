export { ActionRow } from './ActionRow';
export { useEditorKeyHandler } from './useEditorKeyHandler';
export { handleEditorKey, AI_EMPTY_INPUT_TOAST, type EditorKeyTarget } from './editorKeys';
