import { heldKeys } from './heldKeys';
import type { ShortcutKeyEvent } from './matchShortcut';

const loneModifiers = new Set(['Control', 'Meta', 'Alt', 'Shift', 'CapsLock']);
const singleKeys = /^F([1-9]|1[0-2])$/;

function canonicalKey(key: string): string {
  if (key === ' ') return 'Space';
  if (key.length === 1) {
    const upper = key.toUpperCase();
    // Keep characters whose capital is not one character (ß → SS would name another key).
    return upper.length === 1 ? upper : key;
  }
  return key;
}

/** Shift alone with a key that writes text (a character, Space, Enter) fires while typing. */
function isTypingPress(event: ShortcutKeyEvent): boolean {
  const onlyShift = event.shiftKey && !event.ctrlKey && !event.metaKey && !event.altKey;
  return onlyShift && (event.key.length === 1 || event.key === 'Enter');
}

export const TYPING_SHORTCUT_REFUSAL = 'Shift 加字母、符号、空格或回车会在打字时误触，请再加 Ctrl、Alt 或 Cmd';

/** Why the recorder refuses a complete press, or null when it does not. */
export function shortcutRefusal(event: ShortcutKeyEvent): string | null {
  return isTypingPress(event) ? TYPING_SHORTCUT_REFUSAL : null;
}

/**
 * The canonical string for a key-down in the recorder, or null while the press
 * is not yet a usable shortcut (or is refused, see `shortcutRefusal`).
 */
export function recordShortcut(
  event: ShortcutKeyEvent,
  held: ReadonlySet<string> = heldKeys,
): string | null {
  if (loneModifiers.has(event.key)) return null;
  // Escape cancels recording; "+" is the separator, so "Ctrl++" would read as Ctrl+Enter.
  if (event.key === 'Escape' || event.key === '+') return null;
  const anyModifier = event.ctrlKey || event.metaKey || event.altKey || event.shiftKey;
  if (!anyModifier && !singleKeys.test(event.key)) return null;
  if (isTypingPress(event)) return null;

  const parts: string[] = [];
  if (event.ctrlKey) {
    const left = held.has('ControlLeft');
    const right = held.has('ControlRight');
    parts.push(left && !right ? 'LeftCtrl' : right && !left ? 'RightCtrl' : 'Ctrl');
  }
  if (event.metaKey) parts.push('Meta');
  if (event.altKey) parts.push('Alt');
  if (event.shiftKey) parts.push('Shift');
  parts.push(canonicalKey(event.key));
  return parts.join('+');
}
