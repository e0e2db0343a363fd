import { describe, expect, it } from 'vitest';
import { drawnEntries, nearIndexes, spacerPadding, withKeptIndexes } from './virtualRows';

// Rows of 100 px with a 10 px gap: row i starts at i * 110.
const row = (index: number) => ({ index, key: `r${index}`, start: index * 110, end: index * 110 + 100 });

describe('virtual rows', () => {
  it('keeps a dragged row mounted far from the visible ones, in order and without duplicates', () => {
    expect(withKeptIndexes([5, 6, 7], [])).toEqual([5, 6, 7]);
    expect(withKeptIndexes([5, 6, 7], [-1, 6])).toEqual([5, 6, 7]);
    expect(withKeptIndexes([5, 6, 7], [40, 1, 40])).toEqual([1, 5, 6, 7, 40]);
  });

  it('puts a spacer where mounted rows are not contiguous, so each row stays at its own place', () => {
    // Row 1 (kept while dragged) then rows 5 and 6: rows 2 to 4 and their gaps are missing.
    expect(drawnEntries([row(1), row(5), row(6)], 10)).toEqual([
      { kind: 'row', index: 1, key: 'r1' },
      { kind: 'gap', key: 'gap-5', size: 5 * 110 - (110 + 100) - 20 },
      { kind: 'row', index: 5, key: 'r5' },
      { kind: 'row', index: 6, key: 'r6' },
    ]);
  });

  it('pads the list for the rows above and below the mounted ones', () => {
    expect(spacerPadding([row(3), row(4)], 1000)).toEqual({ paddingTop: 330, paddingBottom: 1000 - 540 });
    expect(spacerPadding([], 1000)).toEqual({ paddingTop: 0, paddingBottom: 0 });
  });

  it('mounts overscan rows only when near the view or not measured yet', () => {
    // Rows 0 to 9 of 100 px with a 10 px gap; the view shows rows 5 and 6 (550 to 760).
    const measured = (index: number) => (index === 2 ? undefined : row(index));
    const reach = { top: 400, bottom: 900 };
    expect(nearIndexes([1, 2, 3, 4, 5, 6, 7, 8, 9], { startIndex: 5, endIndex: 6 }, reach, measured)).toEqual([2, 3, 4, 5, 6, 7, 8]);
    // The visible rows stay whatever their place says.
    expect(nearIndexes([5, 6], { startIndex: 5, endIndex: 6 }, { top: 0, bottom: 0 }, measured)).toEqual([5, 6]);
  });
});
