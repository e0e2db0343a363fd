import { defaultRangeExtractor, observeElementRect, useVirtualizer, type Virtualizer } from '@tanstack/react-virtual';
import { withKeptIndexes } from './virtualRows';

export type VirtualRows = Virtualizer<HTMLElement, HTMLElement>;

export interface VirtualRowsOptions {
  count: number;
  getKey(index: number): string;
  getScrollElement(): HTMLElement | null;
  estimateSize(index: number): number;
  /** Space between rows, as the list's CSS gap draws it. */
  gap?: number;
  /** Space before the first and after the last row, inside the scroll box. */
  padding?: number;
  /** Rows that stay mounted however far they are scrolled away (the one being dragged, one being renamed). */
  keptIndexes?(): number[];
  /** Rows added above keep the rows in view where they are on screen (older history arriving). */
  keepViewOnPrepend?: boolean;
  /** The list opens at its end: its first drawing mounts the last rows, not the first ones only to drop them. */
  startAtEnd?: boolean;
}

// Rows beyond the visible ones, so a quick scroll or a drag finds its neighbours mounted.
const OVERSCAN = 8;

/**
 * A long list that mounts only the rows in and near view; rows are measured
 * once drawn, so cards of any height work.
 */
export function useVirtualRows(options: VirtualRowsOptions): VirtualRows {
  const { getKey, keptIndexes } = options;
  return useVirtualizer<HTMLElement, HTMLElement>({
    count: options.count,
    getItemKey: getKey,
    getScrollElement: options.getScrollElement,
    estimateSize: options.estimateSize,
    gap: options.gap ?? 0,
    paddingStart: options.padding ?? 0,
    paddingEnd: options.padding ?? 0,
    overscan: OVERSCAN,
    // Until the box is measured, the window stands in for it: the first drawing
    // already mounts the rows that will be in view.
    initialRect: windowRect(),
    initialOffset: options.startAtEnd ? () => estimatedLength(options) : 0,
    anchorTo: options.keepViewOnPrepend ? 'end' : undefined,
    observeElementRect: observeRectOrWindow,
    rangeExtractor: (range) => withKeptIndexes(defaultRangeExtractor(range), keptIndexes?.() ?? []),
  });
}

function estimatedLength(options: VirtualRowsOptions): number {
  let length = 2 * (options.padding ?? 0) + Math.max(0, options.count - 1) * (options.gap ?? 0);
  for (let index = 0; index < options.count; index++) length += options.estimateSize(index);
  return length;
}

const windowRect = () => ({ width: window.innerWidth || 1280, height: window.innerHeight || 800 });

// A box not laid out yet (or a page without layout) reports no height; the
// window's height stands in so the first rows are drawn rather than none.
const observeRectOrWindow: typeof observeElementRect = (instance, report) =>
  observeElementRect(instance, (rect) => report(rect.height > 0 ? rect : { width: rect.width, height: windowRect().height }));
