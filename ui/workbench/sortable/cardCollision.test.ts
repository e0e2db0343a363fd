import { describe, expect, it } from 'vitest';
import { reorderedIds } from './cardCollision';

describe('reorderedIds', () => {
  it.each([
    ['down to the last place', 'a', 'c', ['b', 'c', 'a']],
    ['up to the first place', 'c', 'a', ['c', 'a', 'b']],
    ['one step down', 'a', 'b', ['b', 'a', 'c']],
    ['dropped on itself', 'b', 'b', null],
    ['dropped nowhere', 'b', null, null],
    ['unknown target', 'a', 'x', null],
  ])('%s', (_name, active, over, expected) => {
    expect(reorderedIds(['a', 'b', 'c'], active, over)).toEqual(expected);
  });
});
