export { DraftEditor, type DraftEditorProps } from './DraftEditor';
export { isBlankDocument } from './blankDocument';
export { enterKeyEdit, type EnterBehavior, type EnterEdit } from './enterKeyEdit';
export { renumberFixes, renumberOrderedLists, type NumberFix } from './renumberOrderedLists';
export { livePreview } from './livePreview';
export { caretMemory, resetCaretSpec, switchConversationSpec } from './caretMemory';
export { externalChange, externalValueSpec } from './externalValue';
export { draftKeymap, enterBehavior, insertDraftNewline } from './draftKeymap';
export { draftExtensions, DraftCompartments } from './draftExtensions';
export { wheelZoomStep, type FontZoomHandler, type KeyHandler } from './hostEvents';
export {
  createFontZoom,
  storeFontZoomAccess,
  MAX_FONT_SIZE,
  MIN_FONT_SIZE,
  type FontZoom,
  type FontZoomAccess,
} from './fontZoom';
export { useFontZoom } from './useFontZoom';
