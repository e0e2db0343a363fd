import { describe, expect, it } from 'vitest';
import { applyTextChanges, indexText, type IndexedText } from './textIndex';
import type { SearchableText } from './searchCorpus';

const text = (id: string, content = id): SearchableText => ({ id, conversationId: 'c', content });
const entries = (...ids: string[]) => ids.map((id) => indexText(text(id)));

describe('indexText', () => {
  it('keeps the text as written beside its lower-case form', () => {
    expect(indexText(text('m', 'Ab ÄÖ 中文'))).toEqual({ id: 'm', conversationId: 'c', content: 'Ab ÄÖ 中文', lower: 'ab äö 中文' });
  });
});

describe('applyTextChanges', () => {
  it.each([
    ['a new record goes to its place by id', ['a', 'c'], ['b'], ['b'], ['a', 'b', 'c']],
    ['before the first and after the last', ['b'], ['a', 'z'], ['a', 'z'], ['a', 'b', 'z']],
    ['a deleted record leaves', ['a', 'b', 'c'], ['b'], [], ['a', 'c']],
    ['an id never indexed and not stored changes nothing', ['a'], ['q'], [], ['a']],
    // Ids compare by UTF-16 units, as the database orders string keys.
    ['upper case sorts before lower case', ['a'], ['B'], ['B'], ['B', 'a']],
    ['into an empty index', [], ['x', 'm'], ['x', 'm'], ['m', 'x']],
  ])('%s', (_name, before, changed, stored, after) => {
    const index = entries(...before);
    applyTextChanges(index, changed, new Map(stored.map((id) => [id, text(id)])));
    expect(index.map((e) => e.id)).toEqual(after);
  });

  it('replaces an edited record with its new text, lowered again', () => {
    const index: IndexedText[] = entries('a', 'b');
    applyTextChanges(index, ['b'], new Map([['b', text('b', 'NEW Text')]]));
    expect(index[1]).toMatchObject({ id: 'b', content: 'NEW Text', lower: 'new text' });
    expect(index).toHaveLength(2);
  });
});
