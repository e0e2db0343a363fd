import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { deferred } from '../../lib/testDeferred';
import type { Conversation } from '../../store';
import { useWorkbench } from '../workbenchStore';
import { NO_SEARCH_TEXTS, useSearchTexts, type SearchTexts } from './searchData';

const conversation = (id: string, archived = false) => ({ id, title: id, archived }) as Conversation;
const texts = (content: string): SearchTexts => ({ messages: [{ id: 'm', conversationId: 'a', content }], parked: [] });

afterEach(() => useWorkbench.setState({ conversations: [] }));

describe('useSearchTexts', () => {
  it('reads when the search opens and when the number of open conversations changes, not while typing', async () => {
    useWorkbench.setState({ conversations: [conversation('a'), conversation('b')] });
    const read = vi.fn(async () => texts('一'));
    const { result, rerender } = renderHook(({ active }) => useSearchTexts(active, read), { initialProps: { active: false } });
    expect(read).not.toHaveBeenCalled();

    rerender({ active: true });
    await act(async () => {});
    expect(read).toHaveBeenCalledTimes(1);
    expect(result.current).toEqual(texts('一'));

    // Typing re-renders; a renamed or archived-then-same-count list changes nothing either.
    rerender({ active: true });
    act(() => useWorkbench.setState({ conversations: [conversation('a'), conversation('c')] }));
    expect(read).toHaveBeenCalledTimes(1);

    read.mockResolvedValueOnce(texts('二'));
    act(() => useWorkbench.setState({ conversations: [conversation('a'), conversation('c', true)] }));
    await act(async () => {});
    expect(read).toHaveBeenCalledTimes(2);
    expect(result.current).toEqual(texts('二'));
  });

  it('drops a read that ends after the search closed, and gives empty lists for a failed one', async () => {
    const late = deferred<SearchTexts>();
    const read = vi.fn(() => late.promise);
    const { result, rerender } = renderHook(({ active }) => useSearchTexts(active, read), { initialProps: { active: true } });
    rerender({ active: false });
    await act(async () => late.resolve(texts('迟到')));
    expect(result.current).toBe(NO_SEARCH_TEXTS);

    const failed = renderHook(() => useSearchTexts(true, () => Promise.reject(new Error('读取失败'))));
    await act(async () => {});
    expect(failed.result.current).toEqual(NO_SEARCH_TEXTS);
  });
});
