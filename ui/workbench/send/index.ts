export { mergeWithFixed } from './mergeWithFixed';
export { isBlank, rememberBlankness } from './blankText';
export { copyText, copyFailureMessage, CLIPBOARD_WRITE_COMMAND } from './copyText';
export { createSendSlice, type SendSlice, SENT_TOAST, COPIED_TOAST, PARKED_TOAST, CONVERTED_TOAST } from './sendSlice';
export { clearedDraft, fixedContentOf } from './sendRules';
