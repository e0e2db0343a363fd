import { describe, expect, it } from 'vitest';
import { mergeWithFixed } from './mergeWithFixed';

const PAD = '\n'.repeat(8);

describe('mergeWithFixed', () => {
  it.each([
    ['fixed content empty', 'Hello', '', 'Hello'],
    ['fixed content only spaces and line breaks', 'Hello', '  \n\t \n', 'Hello'],
    ['fixed content only full-width spaces', 'Hello', '\u3000\u3000', 'Hello'],
    ['plain merge', 'Hello', 'Rules.', 'Hello\n\nRules.'],
    ['fixed content keeps its surrounding white space', 'Hello', '\n  Rules.  \n', 'Hello\n\n\n  Rules.  \n'],
    ['draft keeps its eight padding line feeds before the separator', `Hello${PAD}`, 'Rules.', `Hello${PAD}\n\nRules.`],
    ['padded draft with empty fixed content stays as it is', `Hello${PAD}`, '', `Hello${PAD}`],
    ['empty draft still gets the separator', '', 'Rules.', '\n\nRules.'],
  ])('%s', (_name, text, fixed, merged) => {
    expect(mergeWithFixed(text, fixed)).toBe(merged);
  });
});
