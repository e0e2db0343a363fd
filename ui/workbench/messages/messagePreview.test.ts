import { describe, expect, it } from 'vitest';
import { messagePreview } from './messagePreview';

describe('messagePreview', () => {
  it.each([
    ['heading on line 2 with more text', 'intro\n## Plan\nstep one', 'heading', '## Plan', true],
    ['the first of several headings wins', '# One\n## Two', 'heading', '# One', true],
    ['heading alone with blank lines around', '\n### Only\n\n  \n', 'heading', '### Only', false],
    ['tab after the hashes is a heading', '#\tTabbed\nbody', 'heading', '#\tTabbed', true],
    ['seven hashes are not a heading', '####### no\nsecond', 'lines', '####### no\nsecond', false],
    ['hash without space is not a heading', '#tag\nsecond\nthird', 'lines', '#tag\nsecond', true],
    ['exactly two lines', 'first\nsecond', 'lines', 'first\nsecond', false],
    ['two lines then only blank lines', 'first\nsecond\n\n   \n', 'lines', 'first\nsecond', false],
    ['third line with text', 'first\nsecond\nthird', 'lines', 'first\nsecond', true],
    ['one line', 'only', 'lines', 'only', false],
    ['empty', '', 'lines', '', false],
    ['a hash alone on its line is not a heading', '#\nsecond', 'lines', '#\nsecond', false],
    ['a heading on the last line', 'intro\n\n## End', 'heading', '## End', true],
    ['a lone carriage return does not start a line', 'a\r# b', 'lines', 'a\r# b', false],
    ['an empty first line counts as a line', '\nsecond\nthird', 'lines', '\nsecond', true],
  ])('%s', (_name, content, mode, text, truncated) => {
    expect(messagePreview(content)).toEqual({ mode, text, truncated });
  });
});
