/** What a virtual list draws: the mounted rows in order, and spacers where rows in between are not mounted. */
export type DrawnEntry = { kind: 'row'; index: number; key: string } | { kind: 'gap'; key: string; size: number };

export interface PlacedRow {
  index: number;
  key: string | number | bigint;
  start: number;
  end: number;
}

/**
 * The rows to mount, with a spacer wherever they are not contiguous (a row
 * kept mounted while dragged far from the visible ones), so every mounted row
 * stays at its own place. `gap` is the list's spacing between rows, which a
 * spacer also receives on both sides.
 */
export function drawnEntries(rows: readonly PlacedRow[], gap = 0): DrawnEntry[] {
  const entries: DrawnEntry[] = [];
  rows.forEach((row, i) => {
    const previous = rows[i - 1];
    if (previous && row.index !== previous.index + 1) {
      entries.push({ kind: 'gap', key: `gap-${row.index}`, size: Math.max(row.start - previous.end - 2 * gap, 0) });
    }
    entries.push({ kind: 'row', index: row.index, key: String(row.key) });
  });
  return entries;
}

/** The list's top and bottom padding that stand in for the rows above and below the mounted ones. */
export function spacerPadding(rows: readonly PlacedRow[], totalSize: number): { paddingTop: number; paddingBottom: number } {
  if (rows.length === 0) return { paddingTop: 0, paddingBottom: 0 };
  return { paddingTop: rows[0]!.start, paddingBottom: Math.max(totalSize - rows[rows.length - 1]!.end, 0) };
}

/** The visible range's indexes plus those kept mounted (negative ones ignored), in order. */
export function withKeptIndexes(indexes: number[], kept: readonly number[]): number[] {
  const extra = kept.filter((index) => index >= 0 && !indexes.includes(index));
  if (extra.length === 0) return indexes;
  return [...indexes, ...new Set(extra)].sort((a, b) => a - b);
}
