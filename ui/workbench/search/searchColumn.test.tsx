import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { messageRepo, parkedRepo } from '../../store';
import { freshCurrentDatabase } from '../../store/testDatabase';
import { ConversationColumn } from '../conversationColumn';
import { useWorkbench } from '../workbenchStore';
import { requestSearch } from './searchRequest';

const state = () => useWorkbench.getState();
const field = () => screen.queryByRole('textbox', { name: '搜索全部对话' }) as HTMLInputElement | null;
const nextFrame = () => act(() => new Promise<void>((resolve) => requestAnimationFrame(() => resolve())));

let alpha: string;

// The hit list mounts only the rows in sight; jsdom lays nothing out, so give
// every element the height of a window for the list to have a view at all.
const clientHeight = Object.getOwnPropertyDescriptor(Element.prototype, 'clientHeight')!;
beforeAll(() => Object.defineProperty(Element.prototype, 'clientHeight', { configurable: true, get: () => 600 }));
afterAll(() => Object.defineProperty(Element.prototype, 'clientHeight', clientHeight));

beforeEach(async () => {
  await freshCurrentDatabase();
  await state().init();
  await state().createConversation('Alpha 计划');
  alpha = state().activeId!;
  await state().createConversation('其他');
  await messageRepo.create(alpha, '消息里的 xALPHAx');
  await parkedRepo.create(alpha, '挂起的 alpha 想法');
});

afterEach(() => {
  cleanup();
  state().setSearch('');
});

// Each case opens a database and renders the whole column: slow on a busy machine.
describe('search in the conversation column', { timeout: 20_000 }, () => {
  it('the toolbar opens the box focused; hits come in corpus order with badges and marks; closing clears it', async () => {
    render(<ConversationColumn />);
    fireEvent.click(screen.getByRole('button', { name: '搜索' }));
    expect(document.activeElement).toBe(field());
    expect(screen.getByRole('button', { name: '搜索' }).getAttribute('aria-pressed')).toBe('true');

    fireEvent.change(field()!, { target: { value: 'alpha' } });
    await waitFor(() => expect(document.querySelectorAll('.search-hit')).toHaveLength(3), { timeout: 5000 });
    const hits = [...document.querySelectorAll('.search-hit')];
    expect(hits.map((h) => h.querySelector('.search-hit-badge')!.textContent)).toEqual(['对话', '消息', '挂起']);
    expect(hits.map((h) => [...h.querySelectorAll('mark')].map((m) => m.textContent))).toEqual([
      ['Alpha'],
      ['ALPHA'],
      ['alpha'],
    ]);

    fireEvent.click(screen.getByRole('button', { name: '关闭搜索' }));
    expect(field()).toBeNull();
    expect(state().search).toBe('');
    expect(screen.getByText('Alpha 计划')).toBeTruthy();
  });

  it('shows 无匹配结果 over the list kept as it was, and the same list again for a text of spaces', async () => {
    render(<ConversationColumn />);
    const list = document.querySelector('.conversation-list');
    const covered = () => list?.closest('[data-covered]') != null;
    fireEvent.click(screen.getByRole('button', { name: '搜索' }));
    fireEvent.change(field()!, { target: { value: '不存在' } });
    expect(await screen.findByText('无匹配结果', {}, { timeout: 5000 })).toBeTruthy();
    expect(document.querySelector('.conversation-list')).toBe(list);
    expect(covered()).toBe(true);
    fireEvent.change(field()!, { target: { value: '   ' } });
    expect(screen.queryByText('无匹配结果')).toBeNull();
    expect(document.querySelector('.conversation-list')).toBe(list);
    expect(covered()).toBe(false);
    expect(screen.getByText('Alpha 计划')).toBeTruthy();
  });

  it('a search request opens the box and selects its text on the next frame, again while open', async () => {
    render(<ConversationColumn />);
    act(() => requestSearch());
    await nextFrame();
    expect(document.activeElement).toBe(field());

    fireEvent.change(field()!, { target: { value: 'alpha' } });
    field()!.blur();
    act(() => requestSearch());
    await nextFrame();
    expect(document.activeElement).toBe(field());
    expect([field()!.selectionStart, field()!.selectionEnd]).toEqual([0, 5]);
  });

  it('choosing a message hit opens its conversation and tells the caller', async () => {
    let chosen = 0;
    render(<ConversationColumn onChosen={() => (chosen += 1)} />);
    fireEvent.click(screen.getByRole('button', { name: '搜索' }));
    fireEvent.change(field()!, { target: { value: 'xalphax' } });
    const hit = await waitFor(() => {
      const found = document.querySelector<HTMLElement>('.search-hit[data-kind="message"]');
      if (!found) throw new Error('no message hit yet');
      return found;
    }, { timeout: 5000 });
    fireEvent.click(hit);
    await waitFor(() => expect(state().activeId).toBe(alpha), { timeout: 5000 });
    await waitFor(() => expect(state().highlightQuery).toBe('xalphax'), { timeout: 5000 });
    expect(chosen).toBe(1);
  });
});
