// Which rows of a list of equal-height rows are in sight: worked out from the
// scroll position alone, so the cost does not grow with the number of rows.

export interface FixedRowsView {
  /** The scroll box's scroll offset. */
  scrollTop: number;
  /** The scroll box's visible height. */
  viewportHeight: number;
  /** Where the list starts inside the scroll box's content. */
  listTop: number;
  rowHeight: number;
  count: number;
  /** Rows mounted beyond each edge of the view. */
  overscan: number;
}

/** The half-open index range [start, end) of the rows to mount. */
export function fixedRowRange(view: FixedRowsView): { start: number; end: number } {
  const { scrollTop, viewportHeight, listTop, rowHeight, count, overscan } = view;
  if (count <= 0 || rowHeight <= 0) return { start: 0, end: 0 };
  const top = Math.max(0, scrollTop - listTop);
  const first = Math.floor(top / rowHeight);
  const last = Math.ceil((top + Math.max(0, viewportHeight)) / rowHeight);
  const start = Math.min(count, Math.max(0, first - overscan));
  const end = Math.min(count, Math.max(start, last + overscan));
  return { start, end };
}
