import { isSearchShortcut } from './dispatchRules';
import { matchesShortcut, type ShortcutKeyEvent } from './matchShortcut';
import type { ShortcutSetting } from './shortcutRows';
import { isComposingKey } from '../../lib';

export type ShortcutSettings = Record<ShortcutSetting, string>;

export type WindowCaptureAction = 'search' | 'toggleFullscreen';
export type DraftShortcutAction = 'send' | 'park' | 'aiOptimize';

type DispatchEvent = ShortcutKeyEvent & Partial<Pick<KeyboardEvent, 'defaultPrevented' | 'isComposing' | 'keyCode'>>;

/**
 * What the window's capture-phase handler does with a key-down: the search
 * shortcut works over dialogs, the full-screen keys only without one.
 */
export function windowCaptureAction(
  event: DispatchEvent,
  settings: ShortcutSettings,
  state: { fullscreen: boolean; dialogOpen: boolean },
  held?: ReadonlySet<string>,
): WindowCaptureAction | null {
  if (event.defaultPrevented || isComposingKey(event)) return null;
  if (isSearchShortcut(event)) return 'search';
  if (state.dialogOpen) return null;
  if (matchesShortcut(event, settings.fullscreenShortcut, held)) return 'toggleFullscreen';
  if (state.fullscreen && matchesShortcut(event, settings.exitFullscreenShortcut, held)) {
    return 'toggleFullscreen';
  }
  return null;
}

/** The draft shortcut a key-down matches: send, then park, then AI optimise. */
export function draftShortcutAction(
  event: ShortcutKeyEvent,
  settings: ShortcutSettings,
  held?: ReadonlySet<string>,
): DraftShortcutAction | null {
  if (matchesShortcut(event, settings.sendShortcut, held)) return 'send';
  if (matchesShortcut(event, settings.parkShortcut, held)) return 'park';
  if (matchesShortcut(event, settings.aiOptimizeShortcut, held)) return 'aiOptimize';
  return null;
}
