import type { ShortcutKeyEvent } from './matchShortcut';

/** The fixed search shortcut: Control or Command with F, without Alt or Shift. */
export function isSearchShortcut(event: ShortcutKeyEvent): boolean {
  return (
    (event.ctrlKey || event.metaKey) &&
    !event.altKey &&
    !event.shiftKey &&
    event.key.toLowerCase() === 'f'
  );
}

/** Any modal dialog or confirmation in the document takes the keys for itself. */
export function isDialogOpen(doc: Document = document): boolean {
  return doc.querySelector('[role="dialog"], [role="alertdialog"]') !== null;
}

const nonTextInputTypes = new Set([
  'button',
  'checkbox',
  'color',
  'file',
  'hidden',
  'image',
  'radio',
  'range',
  'reset',
  'submit',
]);

/**
 * A single-line input, multi-line field or editable element outside `editorRoot`
 * (the draft editor) keeps its keys; window-level send/park/AI leave it alone.
 */
export function isForeignTextEntry(
  target: EventTarget | null,
  editorRoot?: Element | null,
): boolean {
  if (!(target instanceof Element)) return false;
  if (editorRoot && editorRoot.contains(target)) return false;
  if (target instanceof HTMLTextAreaElement) return true;
  if (target instanceof HTMLInputElement) return !nonTextInputTypes.has(target.type);
  return target.closest('[contenteditable]:not([contenteditable="false"])') !== null;
}
