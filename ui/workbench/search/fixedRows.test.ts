import { describe, expect, it } from 'vitest';
import { fixedRowRange, type FixedRowsView } from './fixedRows';

const view = (over: Partial<FixedRowsView>): FixedRowsView => ({
  scrollTop: 0,
  viewportHeight: 300,
  listTop: 0,
  rowHeight: 60,
  count: 100_000,
  overscan: 2,
  ...over,
});

describe('fixedRowRange', () => {
  it.each([
    ['the top of a long list', {}, { start: 0, end: 7 }],
    ['scrolled into the middle', { scrollTop: 6000 }, { start: 98, end: 107 }],
    ['the list below a header in the same scroll box', { scrollTop: 6040, listTop: 40 }, { start: 98, end: 107 }],
    ['the header still in sight', { scrollTop: 20, listTop: 40 }, { start: 0, end: 7 }],
    ['scrolled to the very end', { scrollTop: 100_000 * 60 - 300 }, { start: 99_993, end: 100_000 }],
    ['scrolled past the end (a list that just shrank)', { scrollTop: 1e9, count: 10 }, { start: 10, end: 10 }],
    ['fewer rows than fit', { count: 3 }, { start: 0, end: 3 }],
    ['no rows', { count: 0 }, { start: 0, end: 0 }],
    ['a box with no height yet', { viewportHeight: 0 }, { start: 0, end: 2 }],
  ])('%s', (_name, over, expected) => {
    expect(fixedRowRange(view(over))).toEqual(expected);
  });
});
