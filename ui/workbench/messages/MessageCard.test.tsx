import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Message } from '../../store';
import { SortableMessageList } from './SortableMessageList';

afterEach(cleanup);

const message = (content: string, extra: Partial<Message> = {}): Message => ({
  id: 'm1',
  conversationId: 'c1',
  content,
  starred: false,
  order: 1000,
  createdAt: new Date(2024, 4, 6, 7, 8, 9).getTime(),
  updatedAt: 0,
  ...extra,
});

function renderCards(messages: Message[], highlight: { id?: string; query?: string } = {}) {
  const actions = {
    onToggleStar: vi.fn(),
    onBackfill: vi.fn(),
    onCopy: vi.fn(),
    onRequestDelete: vi.fn(),
    onReorder: vi.fn(),
  };
  const view = render(
    <SortableMessageList
      messages={messages}
      highlightMessageId={highlight.id ?? null}
      highlightQuery={highlight.query ?? ''}
      {...actions}
    />,
  );
  return { ...actions, view };
}

describe('message card', () => {
  it('shows a record without text or with a broken time as empty, never failing the list', () => {
    const broken = [
      message(undefined as unknown as string, { id: 'no-content' }),
      message('bad time', { id: 'nan', createdAt: Number.NaN }),
      message('text time', { id: 'text', createdAt: 'yesterday' as unknown as number }),
      message('huge time', { id: 'huge', createdAt: 1e20 }),
    ];
    const { view } = renderCards(broken);
    const cards = view.container.querySelectorAll('.message-card');
    expect(cards).toHaveLength(4);
    expect(screen.getByText('bad time')).toBeTruthy();
    expect(cards[0]!.querySelector('.message-text')?.textContent).toBe('');
    for (const time of Array.from(view.container.querySelectorAll('.message-time')).slice(1)) {
      expect(time.textContent).toBe('');
      expect(time.hasAttribute('datetime')).toBe(false);
    }
  });

  it('collapses to a heading found on line 2, rendered as a heading, and expands on a click', () => {
    const { view } = renderCards([message('intro line\n## Plan\n- step one\n- step two')]);
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe('Plan');
    expect(screen.queryByText('intro line')).toBeNull();
    expect(screen.getByRole('button', { name: '展开' }).textContent).toBe('展开 ');

    fireEvent.click(view.container.querySelector('.message-text')!);
    expect(screen.getByText('intro line')).toBeTruthy();
    expect(screen.getAllByRole('listitem').map((li) => li.textContent)).toEqual(['step one', 'step two']);
    expect(screen.getByRole('button', { name: '收起' })).toBeTruthy();
  });

  it('shows a message of exactly two lines whole, without a toggle', () => {
    renderCards([message('**first**\nsecond')]);
    expect(screen.getByText('first').tagName).toBe('STRONG');
    expect(screen.queryByRole('button', { name: '展开' })).toBeNull();
  });

  it('renders GitHub Markdown, opens links in a new window without opener, and never raw HTML', () => {
    const { view } = renderCards([
      message('| a | b |\n|---|---|\n| 1 | 2 |\n\n~~gone~~ https://example.com\n\n- [x] done\n\n<img src=x onerror="alert(1)">'),
    ]);
    const root = view.container;
    fireEvent.click(root.querySelector('.message-text')!);
    expect(root.querySelector('table td')?.textContent).toBe('1');
    expect(root.querySelector('del')?.textContent).toBe('gone');
    expect(root.querySelector('input[type="checkbox"]')).toBeTruthy();
    const link = screen.getByRole('link', { name: 'https://example.com' });
    expect(link.getAttribute('target')).toBe('_blank');
    expect(link.getAttribute('rel')).toBe('noopener noreferrer');
    expect(root.querySelector('img')).toBeNull();
  });

  it('shows the highlighted search hit as plain text with every match marked', () => {
    const { view } = renderCards([message('# Title\nfoo and FOO', { id: 'hit' })], { id: 'hit', query: 'foo' });
    expect(view.container.querySelector('.message-card')?.classList.contains('highlighted')).toBe(true);
    expect([...view.container.querySelectorAll('mark')].map((m) => m.textContent)).toEqual(['foo', 'FOO']);
    expect(screen.queryByRole('heading')).toBeNull();
    expect(view.container.querySelector('.message-plain')?.textContent).toBe('# Title\nfoo and FOO');
  });

  it('shows the time and calls the hover buttons with the message id', () => {
    const actions = renderCards([message('text', { starred: true })]);
    expect(screen.getByText('2024-05-06 07:08:09')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '取消收藏' }));
    fireEvent.click(screen.getByRole('button', { name: '回填到输入框' }));
    fireEvent.click(screen.getByRole('button', { name: '复制（含固定内容）' }));
    fireEvent.click(screen.getByRole('button', { name: '删除' }));
    for (const fn of [actions.onToggleStar, actions.onBackfill, actions.onCopy, actions.onRequestDelete]) {
      expect(fn).toHaveBeenCalledWith('m1');
    }
  });
});
