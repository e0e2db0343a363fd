// The editor itself (DraftEditor.tsx and the editor library behind it) is loaded
// apart, after the first frame (LazyDraftEditor.tsx): what is exported here
// draws on none of that code, so the rest of the app can import it freely.
export { DraftEditor, loadDraftEditor } from './LazyDraftEditor';
export type { DraftEditorProps } from './DraftEditor';
export { isBlankDocument } from './blankDocument';
export { enterKeyEdit, type EnterBehavior, type EnterEdit } from './enterKeyEdit';
export type { FontZoomHandler, KeyHandler } from './hostEvents';
export {
  createFontZoom,
  storeFontZoomAccess,
  MAX_FONT_SIZE,
  MIN_FONT_SIZE,
  type FontZoom,
  type FontZoomAccess,
} from './fontZoom';
export { useFontZoom } from './useFontZoom';
