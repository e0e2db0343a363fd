export { parseShortcut, modifierClass, type ParsedShortcut, type ModifierClass } from './parseShortcut';
export { matchesShortcut, type ShortcutKeyEvent } from './matchShortcut';
export { heldKeys, installHeldKeyTracking } from './heldKeys';
export { findShortcutConflict, type ShortcutEntry } from './conflict';
export { recordShortcut, shortcutRefusal, TYPING_SHORTCUT_REFUSAL } from './recordShortcut';
export { displayShortcut } from './displayShortcut';
export { SHORTCUT_ROWS, type ShortcutRow, type ShortcutSetting } from './shortcutRows';
export { isSearchShortcut, isDialogOpen, isForeignTextEntry } from './dispatchRules';
export {
  windowCaptureAction,
  draftShortcutAction,
  type ShortcutSettings,
  type WindowCaptureAction,
  type DraftShortcutAction,
} from './dispatch';
