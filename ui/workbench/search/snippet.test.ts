import { describe, expect, it } from 'vitest';
import { makeSnippet, markMatches } from './snippet';

describe('makeSnippet', () => {
  const long = `${'a'.repeat(100)}MATCH${'b'.repeat(195)}`;

  it.each([
    ['match 100 characters into 300', long, 'match', `…${'a'.repeat(40)}MATCH${'b'.repeat(40)}…`],
    ['match near the start', `xx${'abc'}${'y'.repeat(100)}`, 'abc', `xxabc${'y'.repeat(40)}…`],
    ['match near the end', `${'y'.repeat(100)}abc`, ' abc ', `…${'y'.repeat(40)}abc`],
    ['short text, no ellipsis', 'find xABCx here', 'abc', 'find xABCx here'],
    ['no match: first 80 characters', 'z'.repeat(120), 'q', 'z'.repeat(80)],
    ['regex characters are literal', 'costs $5 (net)', '(net)', 'costs $5 (net)'],
  ])('%s', (_, text, query, snippet) => {
    expect(makeSnippet(text, query)).toBe(snippet);
  });

  it('does not split a two-unit character at either edge', () => {
    // The odd 'x' puts both 40-unit edges inside an emoji.
    const text = `${'😀'.repeat(30)}xkeyx${'😀'.repeat(30)}`;
    const snippet = makeSnippet(text, 'key');
    expect(snippet.startsWith('…😀')).toBe(true);
    expect(snippet.endsWith('😀…')).toBe(true);
    expect(snippet).not.toMatch(/[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/);
  });
});

describe('markMatches', () => {
  const show = (text: string, query: string) =>
    markMatches(text, query)
      .map((p) => (p.marked ? `[${p.text}]` : p.text))
      .join('|');

  it.each([
    ['xABCx', 'abc', 'x|[ABC]|x'],
    ['abcabc', 'ABC', '[abc]|[abc]'],
    ['aaaa', 'aa', '[aa]|[aa]'],
    ['aaa', 'aa', '[aa]|a'],
    ['no hit', 'zz', 'no hit'],
    ['keep  spaces', '   ', 'keep  spaces'],
    ['a.b a*b', '.', 'a|[.]|b a*b'],
    ['', 'x', ''],
  ])('%j with %j → %s', (text, query, shown) => {
    expect(show(text, query)).toBe(shown);
  });
});
