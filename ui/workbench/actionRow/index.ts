export { ActionRow } from './ActionRow';
export { useEditorKeyHandler } from './useEditorKeyHandler';
export { handleEditorKey, editorShortcutOf, AI_EMPTY_INPUT_TOAST, type EditorShortcut } from './editorKeys';
