import { Text } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { isBlank, rememberBlankness } from '../send/blankText';
import { isBlankDocument } from './blankDocument';

const MEGABYTE_OF_SPACE = ' \n'.repeat(512 * 1024);

const cases: [string, string, boolean][] = [
  ['empty', '', true],
  ['the eight padding line feeds', '\n'.repeat(8), true],
  ['spaces, tabs and line feeds', ' \t\n \n\t', true],
  ['full-width spaces', '\u3000\u3000', true],
  ['a bare list marker', '1. ', false],
  ['text between spaces', '  x  ', false],
  ['one character at the very end of 1 MB of white space', `${MEGABYTE_OF_SPACE}x`, false],
  ['1 MB of white space', MEGABYTE_OF_SPACE, true],
];

describe('blank drafts', () => {
  it.each(cases)('%s: the text test', (_name, text, blank) => {
    expect(isBlank(text)).toBe(blank);
  });

  it.each(cases)('%s: the editor document test', (_name, text, blank) => {
    expect(isBlankDocument(Text.of(text.split('\n')))).toBe(blank);
  });

  it('trusts a remembered answer only for an equal text', () => {
    const typed = `${MEGABYTE_OF_SPACE}x`;
    rememberBlankness(typed, false);
    expect(isBlank(typed)).toBe(false);
    // Another text is tested on its own, whatever was remembered last.
    expect(isBlank(MEGABYTE_OF_SPACE)).toBe(true);
    rememberBlankness('   ', true);
    expect(isBlank('  y')).toBe(false);
  });
});
