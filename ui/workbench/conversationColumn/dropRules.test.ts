import { describe, expect, it } from 'vitest';
import { ABOVE_EMPTY_ID, BELOW_EMPTY_ID, FOCUS_LINE_ID, planDrop } from './dropRules';

describe('planDrop', () => {
  const grouping = { above: ['a', 'b'], below: ['c', 'd'] };
  it.each([
    ['no target', 'a', null, null],
    ['onto itself', 'a', 'a', null],
    ['a row from below onto the line becomes the last above', 'c', FOCUS_LINE_ID, { above: ['a', 'b', 'c'], below: ['d'] }],
    ['a row from above onto the line becomes the first below', 'b', FOCUS_LINE_ID, { above: ['a'], below: ['b', 'c', 'd'] }],
    ['the first above onto the line also crosses', 'a', FOCUS_LINE_ID, { above: ['b'], below: ['a', 'c', 'd'] }],
    ['down within the group', 'a', 'b', { above: ['b', 'a'], below: ['c', 'd'] }],
    ['up across the line onto a row', 'd', 'a', { above: ['d', 'a', 'b'], below: ['c'] }],
    ['down across the line onto a row', 'a', 'd', { above: ['b'], below: ['c', 'd', 'a'] }],
    ['the focus line itself', FOCUS_LINE_ID, 'a', null],
    ['an unknown target', 'a', 'zz', null],
  ] as const)('%s', (_name, dragged, target, expected) => {
    expect(planDrop(grouping, dragged, target)).toEqual(expected);
  });

  it('drops into the empty zones', () => {
    expect(planDrop({ above: [], below: ['x', 'y'] }, 'y', ABOVE_EMPTY_ID)).toEqual({ above: ['y'], below: ['x'] });
    expect(planDrop({ above: ['x'], below: [] }, 'x', BELOW_EMPTY_ID)).toEqual({ above: [], below: ['x'] });
  });
});
