import { describe, expect, it } from 'vitest';
import { drawnEntries, spacerPadding, withKeptIndexes } from './virtualRows';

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
});
