import { modifierClass, parseShortcut, sameMainKey, type ModifierClass } from './parseShortcut';

export interface ShortcutEntry {
  label: string;
  shortcut: string;
}

// A generic Ctrl/Cmd press also fires either side-specific shortcut, so
// `primary` overlaps both sides, while left and right never overlap each other.
const overlaps: Record<ModifierClass, readonly ModifierClass[]> = {
  none: ['none'],
  primary: ['primary', 'left', 'right'],
  left: ['left', 'primary'],
  right: ['right', 'primary'],
};

/** The label of the first entry that one key press could fire together with `candidate`. */
export function findShortcutConflict(
  candidate: string,
  entries: readonly ShortcutEntry[],
): string | null {
  const spec = parseShortcut(candidate);
  const candidateClass = modifierClass(spec);
  for (const entry of entries) {
    const other = parseShortcut(entry.shortcut);
    if (
      sameMainKey(spec.key, other.key) &&
      spec.alt === other.alt &&
      spec.shift === other.shift &&
      overlaps[candidateClass].includes(modifierClass(other))
    ) {
      return entry.label;
    }
  }
  return null;
}
