import { describe, expect, it } from 'vitest';
import { cardTitle } from './cardTitle';

const longLine = 'x'.repeat(200);

describe('cardTitle', () => {
  it.each([
    ['a title wins, trimmed', '  标题  ', 'body', '标题'],
    ['blank title falls back to content', '   ', 'first\nsecond', 'first'],
    ['leading blank lines are skipped', '', '\n  \n\t\n  第一行  \nnext', '第一行'],
    ['a 200-character first line keeps 140 and an ellipsis', '', longLine, `${'x'.repeat(140)}…`],
    ['exactly 140 characters is kept whole', '', 'y'.repeat(140), 'y'.repeat(140)],
    ['windows line ends are trimmed', '', '\r\nline\r\n', 'line'],
    ['blank title and blank content', ' ', ' \n \n', '（空）'],
    ['empty title and empty content', '', '', '（空）'],
  ])('%s', (_name, title, content, expected) => {
    expect(cardTitle(title, content)).toBe(expected);
  });

  it('does not split a character outside the basic plane', () => {
    const line = '😀'.repeat(150);
    expect(cardTitle('', line)).toBe(`${'😀'.repeat(140)}…`);
  });
});
