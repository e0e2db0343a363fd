import { describe, expect, it } from 'vitest';
import { renamedTitle } from './renameRule';

describe('renamedTitle', () => {
  it.each([
    ['  新标题  ', '旧', '新标题'],
    ['', '旧', null],
    ['   ', '旧', null],
    [' 旧 ', '旧', null],
    ['旧', '', '旧'],
  ])('%j over %j gives %j', (input, old, expected) => {
    expect(renamedTitle(input, old)).toBe(expected);
  });
});
