export { mergeWithFixed, isBlank } from './mergeWithFixed';
export { copyText, copyFailureMessage, CLIPBOARD_WRITE_COMMAND } from './copyText';
