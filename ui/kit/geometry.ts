// Pure geometry of dialogs and menus, in viewport pixels.

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface Size {
  width: number;
  height: number;
}

/** Part of a dragged dialog's width that stays inside the window, and the gap kept above the bottom. */
export const DRAG_KEEP_VISIBLE = 48;
/** Dialogs are not dragged on windows narrower than this. */
export const MIN_DRAG_VIEWPORT_WIDTH = 768;
/** One arrow-key step of the resize grip. */
export const RESIZE_KEY_STEP = 16;
/** A menu opened at the pointer keeps this far from every window edge. */
export const MENU_EDGE_MARGIN = 8;

function clamp(value: number, min: number, max: number): number {
  // When the bounds cross, the lower one wins.
  return Math.max(min, Math.min(value, max));
}

/**
 * Limits a dragged dialog's top-left corner so that at least 48 pixels of its
 * width stay inside the window and its top edge stays between the window's
 * top and 48 pixels above the bottom.
 */
export function clampDragPosition(
  position: { x: number; y: number },
  width: number,
  viewport: Size,
): { x: number; y: number } {
  const keep = Math.min(DRAG_KEEP_VISIBLE, width);
  return {
    x: clamp(position.x, keep - width, viewport.width - keep),
    y: clamp(position.y, 0, viewport.height - DRAG_KEEP_VISIBLE),
  };
}

export function moveRect(rect: Rect, dx: number, dy: number): Rect {
  return { ...rect, x: rect.x + dx, y: rect.y + dy };
}

export function growRect(rect: Rect, dx: number, dy: number): Rect {
  return { ...rect, width: rect.width + dx, height: rect.height + dy };
}

/** The rect an arrow key on the resize grip proposes, or null for other keys. */
export function resizeByArrowKey(rect: Rect, key: string): Rect | null {
  switch (key) {
    case 'ArrowRight':
      return growRect(rect, RESIZE_KEY_STEP, 0);
    case 'ArrowLeft':
      return growRect(rect, -RESIZE_KEY_STEP, 0);
    case 'ArrowDown':
      return growRect(rect, 0, RESIZE_KEY_STEP);
    case 'ArrowUp':
      return growRect(rect, 0, -RESIZE_KEY_STEP);
    default:
      return null;
  }
}

/** Top-left corner of a menu opened at the pointer, kept 8 pixels from every edge. */
export function placeAtPoint(
  point: { x: number; y: number },
  menu: Size,
  viewport: Size,
): { x: number; y: number } {
  const m = MENU_EDGE_MARGIN;
  return {
    x: clamp(point.x, m, viewport.width - m - menu.width),
    y: clamp(point.y, m, viewport.height - m - menu.height),
  };
}

/**
 * Top-left corner of a menu opened under a button: below it, left-aligned;
 * above it when there is no room below; always inside the window.
 */
export function placeUnder(
  anchor: { left: number; top: number; bottom: number },
  menu: Size,
  viewport: Size,
  gap = 4,
): { x: number; y: number } {
  const m = MENU_EDGE_MARGIN;
  const below = anchor.bottom + gap;
  const above = anchor.top - gap - menu.height;
  const fitsBelow = below + menu.height <= viewport.height - m;
  const y = fitsBelow || above < m ? below : above;
  return {
    x: clamp(anchor.left, m, viewport.width - m - menu.width),
    y: clamp(y, m, viewport.height - m - menu.height),
  };
}
