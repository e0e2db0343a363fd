import { describe, expect, it } from 'vitest';
import { renumberFixes } from './renumberOrderedLists';

function renumber(text: string): string {
  let out = text;
  for (const fix of [...renumberFixes(text.split('\n'))].reverse()) {
    out = out.slice(0, fix.from) + fix.insert + out.slice(fix.to);
  }
  return out;
}

describe('renumberFixes', () => {
  it.each<[string, string, string]>([
    ['1/1/1 count up', '1. a\n1. b\n1. c', '1. a\n2. b\n3. c'],
    ['after deleting the first item', '2. b\n3. c', '2. b\n3. c'],
    ['a list keeps its first number', '5. a\n1. b', '5. a\n6. b'],
    ['divider-separated items are one list', '1. a\n---\n1. b\n***\n1. c', '1. a\n---\n2. b\n***\n3. c'],
    ['spaced thematic breaks and blank lines keep the run', '1. a\n\n - - -\n\n1. b', '1. a\n\n - - -\n\n2. b'],
    ['a paragraph ends the run', '1. a\ntext\n1. b', '1. a\ntext\n1. b'],
    ['two dashes are no break', '1. a\n--\n1. b', '1. a\n--\n1. b'],
    ['")" and "." are separate runs', '1) a\n1. b', '1) a\n1. b'],
    ['leading zeros are rewritten', '01. a\n02. b', '1. a\n2. b'],
    ['a decimal number is no item', '1. a\n3.14 is pi\n1. b', '1. a\n3.14 is pi\n1. b'],
    ['a bare marker is an item', '1. a\n1.\n1. c', '1. a\n2.\n3. c'],
    ['a tab after the delimiter', '1.\ta\n1.\tb', '1.\ta\n2.\tb'],
    [
      'a nested run counts by itself, the outer items restart from their own number',
      '1. a\n   1. x\n   1. y\n1. b\n1. c',
      '1. a\n   1. x\n   2. y\n1. b\n2. c',
    ],
    ['counting past the largest exact float', '9007199254740991. a\n1. b\n1. c', '9007199254740991. a\n9007199254740992. b\n9007199254740993. c'],
    ['numbers past the float range', '99999999999999999999. a\n1. b', '99999999999999999999. a\n100000000000000000000. b'],
  ])('%s', (_name, before, after) => {
    expect(renumber(before)).toBe(after);
  });

  it('touches only the numbers that differ', () => {
    expect(renumberFixes(['1. a', '2. b', '2. c', '4. d'])).toEqual([{ from: 10, to: 11, insert: '3' }]);
  });
});
