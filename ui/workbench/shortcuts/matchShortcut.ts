import { heldKeys } from './heldKeys';
import { parseShortcut } from './parseShortcut';

/** The parts of a key-down event that shortcut matching and recording read. */
export type ShortcutKeyEvent = Pick<
  KeyboardEvent,
  'key' | 'ctrlKey' | 'metaKey' | 'altKey' | 'shiftKey'
>;

function mainKeyMatches(specKey: string, eventKey: string): boolean {
  const key = eventKey.toLowerCase();
  if (specKey === 'enter' || specKey === 'return') return key === 'enter' || key === 'return';
  if (specKey === 'space') return eventKey === ' ';
  return key === specKey;
}

/**
 * Control and Command are interchangeable for a generic Ctrl/Meta shortcut; a
 * side-specific one needs Control with that physical key held (both held
 * satisfies either side).
 */
export function matchesShortcut(
  event: ShortcutKeyEvent,
  shortcut: string,
  held: ReadonlySet<string> = heldKeys,
): boolean {
  const spec = parseShortcut(shortcut);
  if (!mainKeyMatches(spec.key, event.key)) return false;
  const primaryHeld = event.ctrlKey || event.metaKey;
  if ((spec.ctrl || spec.meta) !== primaryHeld) return false;
  if (spec.ctrlSide === 'left' && !(event.ctrlKey && held.has('ControlLeft'))) return false;
  if (spec.ctrlSide === 'right' && !(event.ctrlKey && held.has('ControlRight'))) return false;
  return event.shiftKey === spec.shift && event.altKey === spec.alt;
}
