import { describe, expect, it } from 'vitest';
import { nextCycleIndex } from './focus';
import { createLayerStack } from './layerStack';

describe('dialog stack', () => {
  it('makes the one below topmost again when the upper one closes, in any closing order', () => {
    const stack = createLayerStack();
    stack.push('a');
    stack.push('b');
    stack.push('c');
    expect(['a', 'b', 'c'].filter(stack.isTop)).toEqual(['c']);
    stack.remove('b');
    expect(stack.isTop('c')).toBe(true);
    stack.remove('c');
    expect(stack.isTop('a')).toBe(true);
    stack.remove('a');
    stack.remove('a');
    expect(stack.size()).toBe(0);
    expect(stack.isTop('a')).toBe(false);
  });

  it('moves a dialog that opens again to the top', () => {
    const stack = createLayerStack();
    stack.push('a');
    stack.push('b');
    stack.push('a');
    expect(stack.isTop('a')).toBe(true);
    expect(stack.size()).toBe(2);
  });
});

describe('nextCycleIndex', () => {
  it.each([
    [0, 3, false, 1],
    [2, 3, false, 0],
    [0, 3, true, 2],
    [1, 3, true, 0],
    [-1, 3, false, 0],
    [-1, 3, true, 2],
    [0, 1, false, 0],
    [-1, 0, false, -1],
  ])('from %i of %i (backwards %s) goes to %i', (current, count, backwards, expected) => {
    expect(nextCycleIndex(current, count, backwards)).toBe(expected);
  });
});
