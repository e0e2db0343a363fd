import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { deferred } from '../../lib/testDeferred';
import type { Conversation } from '../../store';
import { useWorkbench } from '../workbenchStore';
import type { SearchTexts } from './searchIndex';
import { indexText } from './textIndex';
import { hitArray } from './searchCorpus';
import { noteKeystroke } from './keystrokeClock';
import { FIRST_SCREEN_HITS, FIRST_SLICE_MS, useSearchHits, type ReadSearchTexts, type SearchResult } from './useSearchHits';

const conversation = (id: string, archived = false) => ({ id, title: id, archived }) as Conversation;
const texts = (...contents: string[]): SearchTexts => ({
  messages: contents.map((content, i) => indexText({ id: `m${i}`, conversationId: 'a', content })),
  parked: [],
});
const snippets = (result: SearchResult) => hitArray(result.hits).map((h) => h.snippet);
const kinds = (result: SearchResult) => hitArray(result.hits).map((h) => h.kind);

afterEach(() => useWorkbench.setState({ conversations: [] }));

describe('useSearchHits', () => {
  it('says it is loading, with the title hits only, until the texts are read and searched', async () => {
    useWorkbench.setState({ conversations: [conversation('zz 标题'), conversation('其他')] });
    const read = deferred<SearchTexts>();
    const { result } = renderHook(() => useSearchHits('zz', () => read.promise));
    await waitFor(() => expect(kinds(result.current)).toEqual(['conversation']));
    expect(result.current.status).toBe('loading');
    await act(async () => read.resolve(texts('zz in a message', 'no match here')));
    await waitFor(() => expect(result.current.status).toBe('done'));
    expect(snippets(result.current)).toEqual(['zz 标题', 'zz in a message']);
  });

  it('shows the hits of the newest text only, the older ones while a search runs', async () => {
    const read = vi.fn(async () => texts('alpha', 'alphabet', 'beta'));
    const { result, rerender } = renderHook(({ search }) => useSearchHits(search, read), { initialProps: { search: 'al' } });
    await waitFor(() => expect(result.current.status).toBe('done'));
    expect(snippets(result.current)).toEqual(['alpha', 'alphabet']);

    rerender({ search: 'alp' });
    rerender({ search: 'BET' });
    // Until its own search has run, the new text keeps the previous hits, marked for their own text.
    if (result.current.status === 'searching') expect(result.current.query).toBe('al');
    await waitFor(() => expect(result.current).toMatchObject({ status: 'done', query: 'BET' }));
    expect(snippets(result.current)).toEqual(['alphabet', 'beta']);
    expect(read).toHaveBeenCalledTimes(1);
  });

  it('shows the first screenful of a long search at once, then every hit once the rest of the scan has run', async () => {
    const many = Array.from({ length: 3000 }, (_, i) => `hit ${i}`);
    const read = vi.fn(async () => texts(...many));
    const { result, rerender } = renderHook(({ search }) => useSearchHits(search, read), { initialProps: { search: 'zz' } });
    await waitFor(() => expect(result.current.status).toBe('done'));
    rerender({ search: 'hit' });
    expect(result.current.status).toBe('searching');
    expect(result.current.query).toBe('hit');
    expect(result.current.hits.length).toBeGreaterThanOrEqual(FIRST_SCREEN_HITS);
    expect(result.current.hits.length).toBeLessThan(many.length);
    await waitFor(() => expect(result.current.status).toBe('done'));
    expect(snippets(result.current)).toEqual(many);
  });

  it('reads again when the number of open conversations or the database changes, not while typing', async () => {
    useWorkbench.setState({ conversations: [conversation('a'), conversation('b')] });
    const read = vi.fn(async () => texts('一'));
    const { result, rerender } = renderHook(({ search }) => useSearchHits(search, read), { initialProps: { search: '一' } });
    await waitFor(() => expect(result.current.status).toBe('done'));
    rerender({ search: '一二' });
    act(() => useWorkbench.setState({ conversations: [conversation('a'), conversation('c')] }));
    expect(read).toHaveBeenCalledTimes(1);

    read.mockResolvedValueOnce(texts('一二三'));
    act(() => useWorkbench.setState({ conversations: [conversation('a'), conversation('c', true)] }));
    await waitFor(() => expect(snippets(result.current)).toEqual(['一二三']));
    // Another database: its own texts, never the previous one's meanwhile.
    const other = deferred<SearchTexts>();
    read.mockReturnValueOnce(other.promise);
    act(() => useWorkbench.setState((s) => ({ dbEpoch: s.dbEpoch + 1 })));
    expect(read).toHaveBeenCalledTimes(3);
    await waitFor(() => expect(result.current).toMatchObject({ status: 'loading', hits: { length: 0 } }));
    await act(async () => other.resolve(texts('一二 另一个库')));
    await waitFor(() => expect(snippets(result.current)).toEqual(['一二 另一个库']));
  });

  it('searches the texts of the last read at once while reading again', async () => {
    const read: ReadSearchTexts = Object.assign(vi.fn(async () => texts('zz new')), { known: () => texts('zz known') });
    const { result } = renderHook(() => useSearchHits('zz', read));
    expect(result.current).toMatchObject({ status: 'done', query: 'zz' });
    expect(snippets(result.current)).toEqual(['zz known']);
    await waitFor(() => expect(snippets(result.current)).toEqual(['zz new']));
  });

  it('a key whose task has spent the first slice leaves the scan for later, saying it searches meanwhile', async () => {
    const many = [...Array.from({ length: 3000 }, (_, i) => `text ${i}`), 'the zz at the end'];
    const read: ReadSearchTexts = Object.assign(async () => texts(...many), { known: () => texts(...many) });
    const { result, rerender } = renderHook(({ search }) => useSearchHits(search, read), { initialProps: { search: 'q' } });
    noteKeystroke(performance.now() - FIRST_SLICE_MS - 1);
    rerender({ search: 'zz' });
    expect(result.current).toMatchObject({ status: 'searching', hits: { length: 0 } });
    await waitFor(() => expect(result.current.status).toBe('done'));
    expect(snippets(result.current)).toEqual(['the zz at the end']);
  });

  it('a failed read leaves only the title hits', async () => {
    useWorkbench.setState({ conversations: [conversation('标题')] });
    const failed = renderHook(() => useSearchHits('标题', () => Promise.reject(new Error('读取失败'))));
    await waitFor(() => expect(failed.result.current.status).toBe('done'));
    expect(kinds(failed.result.current)).toEqual(['conversation']);
  });
});
