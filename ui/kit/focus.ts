// Focus helpers shared by the dialogs and the menu.

/** Mark an element inside a dialog with this attribute to receive the focus on opening. */
export const INITIAL_FOCUS_ATTR = 'data-initial-focus';

const FOCUSABLE = [
  'a[href]',
  'button:not([disabled])',
  'input:not([disabled]):not([type="hidden"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[contenteditable=""]',
  '[contenteditable="true"]',
  '[tabindex]',
].join(',');

export function isFocusable(element: Element): element is HTMLElement {
  if (!(element instanceof HTMLElement) || !element.matches(FOCUSABLE)) return false;
  if (element.tabIndex < 0) return false;
  return element.closest('[hidden],[inert]') === null;
}

/** The keyboard-focusable elements inside `container`, in document order. */
export function focusableWithin(container: Element): HTMLElement[] {
  return Array.from(container.querySelectorAll(FOCUSABLE)).filter(isFocusable);
}

/**
 * The index Tab (or Shift+Tab) moves to among `count` elements, wrapping at
 * both ends; from outside the list (-1) Tab goes to the first, Shift+Tab to the last.
 */
export function nextCycleIndex(current: number, count: number, backwards: boolean): number {
  if (count <= 0) return -1;
  if (current < 0) return backwards ? count - 1 : 0;
  return (current + (backwards ? count - 1 : 1)) % count;
}

/** Focuses `element` when it is still in the document; tells whether it got the focus. */
export function focusElement(element: HTMLElement | null | undefined, preventScroll = false): boolean {
  if (!element || !element.isConnected) return false;
  element.focus({ preventScroll });
  return document.activeElement === element;
}
