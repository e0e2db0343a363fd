export { MainWindow } from './MainWindow';
export {
  NARROW_MEDIA_QUERY,
  clampInputHeight,
  dragWidth,
  editorBoxHeight,
  releasedWidths,
  revealColumnChange,
  shownLeftWidth,
  shownRightWidth,
} from './layoutRules';
export { onWindowKeyBubble, onWindowKeyCapture, DRAFT_EDITOR_SELECTOR } from './windowKeys';
