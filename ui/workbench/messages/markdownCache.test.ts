import { createElement } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { cachedMarkdown } from './markdownCache';

describe('cachedMarkdown', () => {
  it('parses a text once however often its card is drawn, and again only after it was forgotten', () => {
    const render = vi.fn((source: string) => createElement('p', null, source));
    const long = `**强调** ${'很长的消息 '.repeat(20_000)}`;
    const first = cachedMarkdown(long, render);
    // An equal text read back from the database is a different string object.
    expect(cachedMarkdown(long.slice(0), render)).toBe(first);
    expect(render).toHaveBeenCalledTimes(1);

    for (let i = 0; i < 1000; i += 1) cachedMarkdown(`other ${i}`, render);
    cachedMarkdown(long, render);
    expect(render).toHaveBeenCalledTimes(1002);
  });
});
