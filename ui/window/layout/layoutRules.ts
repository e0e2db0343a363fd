// The numbers of the main window's layout, as plain functions: column widths in
// percent of the window row, the input area's height in pixels.
import type { AppSettings } from '../../store';

export const NARROW_MEDIA_QUERY = '(max-width: 767px)';

export const LEFT_WIDTH_LIMITS = { min: 18, max: 34 } as const;
export const RIGHT_DRAG_LIMITS = { min: 16, max: 38 } as const;

export const INPUT_HEIGHT_MIN = 120;
/** The message area keeps at least this much of the centre column. */
export const INPUT_HEIGHT_COLUMN_GAP = 96;
/** The editor takes the action row's place when the row is hidden. */
export const ACTION_ROW_ALLOWANCE = 44;
export const INPUT_HEIGHT_WRITE_DELAY_MS = 400;

export type PanelWidths = AppSettings['panelWidths'];
export type DraggedWidths = Partial<PanelWidths>;

export function clamp(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, value));
}

/** The left column's width: a width being dragged wins, and both are kept within the limits. */
export function shownLeftWidth(stored: number, dragged?: number): number {
  return clamp(dragged ?? stored, LEFT_WIDTH_LIMITS.min, LEFT_WIDTH_LIMITS.max);
}

/**
 * The right column's width: a width being dragged wins. A stored width outside
 * the drag limits (written by hand or by another version) is shown within them,
 * so the centre column always keeps its room.
 */
export function shownRightWidth(stored: number, dragged?: number): number {
  return clamp(dragged ?? stored, RIGHT_DRAG_LIMITS.min, RIGHT_DRAG_LIMITS.max);
}

/** One arrow-key step of a column resizer, in percent, and of the input-height handle, in pixels. */
export const WIDTH_KEY_STEP = 1;
export const HEIGHT_KEY_STEP = 10;

/** The width an arrow key gives a column: towards the centre narrows it, away widens it. */
export function keyedWidth(side: 'left' | 'right', shown: number, key: string): number | null {
  const step = key === 'ArrowRight' ? WIDTH_KEY_STEP : key === 'ArrowLeft' ? -WIDTH_KEY_STEP : 0;
  if (step === 0) return null;
  const limits = side === 'left' ? LEFT_WIDTH_LIMITS : RIGHT_DRAG_LIMITS;
  return clamp(Math.round(shown) + (side === 'left' ? step : -step), limits.min, limits.max);
}

export interface RowBox {
  left: number;
  width: number;
}

/** The width a resizer drag gives its column, from the pointer's x position. */
export function dragWidth(side: 'left' | 'right', pointerX: number, row: RowBox): number {
  if (side === 'left') {
    return clamp(((pointerX - row.left) / row.width) * 100, LEFT_WIDTH_LIMITS.min, LEFT_WIDTH_LIMITS.max);
  }
  return clamp(((row.left + row.width - pointerX) / row.width) * 100, RIGHT_DRAG_LIMITS.min, RIGHT_DRAG_LIMITS.max);
}

/** What a released resizer stores: both widths as whole percents, the dragged ones winning. */
export function releasedWidths(stored: PanelWidths, dragged: DraggedWidths): PanelWidths {
  return { left: Math.round(dragged.left ?? stored.left), right: Math.round(dragged.right ?? stored.right) };
}

/** The input area's height within 120 px and the column's height less 96 px (never under 120). */
export function clampInputHeight(height: number, columnHeight: number): number {
  return clamp(height, INPUT_HEIGHT_MIN, Math.max(INPUT_HEIGHT_MIN, columnHeight - INPUT_HEIGHT_COLUMN_GAP));
}

/** The height an arrow key gives the input area: up makes it taller. */
export function keyedInputHeight(shown: number, key: string, columnHeight: number): number | null {
  const step = key === 'ArrowUp' ? HEIGHT_KEY_STEP : key === 'ArrowDown' ? -HEIGHT_KEY_STEP : 0;
  return step === 0 ? null : clampInputHeight(shown + step, columnHeight);
}

/** Dragging the handle up makes the input area taller. */
export function draggedInputHeight(startHeight: number, startY: number, pointerY: number, columnHeight: number): number {
  return clampInputHeight(startHeight + (startY - pointerY), columnHeight);
}

export function editorBoxHeight(inputHeight: number, showActionRow: boolean): number {
  return showActionRow ? inputHeight : inputHeight + ACTION_ROW_ALLOWANCE;
}

export interface RevealChange {
  openDrawer: boolean;
  leaveFullscreen: boolean;
  showColumn: boolean;
}

/**
 * How the window makes a side column visible: its drawer on a narrow window;
 * on a wide one, full screen is left and a hidden column shown.
 */
export function revealColumnChange(state: { narrow: boolean; fullscreen: boolean; hidden: boolean }): RevealChange {
  if (state.narrow) return { openDrawer: true, leaveFullscreen: false, showColumn: false };
  return { openDrawer: false, leaveFullscreen: state.fullscreen, showColumn: state.hidden };
}
