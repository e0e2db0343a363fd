import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { deferred } from '../../lib/testDeferred';
import type { Favorite, ParkedItem } from '../../store';
import { useWorkbench } from '../workbenchStore';
import { RightColumn } from './RightColumn';

const parked = (id: string, title: string, content: string, pinned = false): ParkedItem => ({
  id,
  conversationId: 'c1',
  title,
  content,
  pinned,
  order: 1000,
  createdAt: 0,
  updatedAt: 0,
});
const favorite = (id: string, title: string, content: string): Favorite => ({ id, title, content, order: 1000, updatedAt: 0 });

function stubActions() {
  return {
    createFavorite: vi.fn(async (_title: string, _content: string, _epoch?: number) => {}),
    deleteFavorite: vi.fn(async (_id: string) => {}),
  };
}
let actions: ReturnType<typeof stubActions>;

beforeEach(() => {
  actions = stubActions();
  useWorkbench.setState({
    ready: true,
    dbEpoch: 1,
    activeId: 'c1',
    parked: [parked('p1', '', '\n\n第一行\n第二行', true), parked('p2', '计划', '内容')],
    favorites: [favorite('f1', '', '  '), favorite('f2', '周报', '模板'), favorite('f3', '', 'x')],
    ...actions,
  });
});
afterEach(cleanup);

const tab = (name: string) => fireEvent.click(screen.getByRole('tab', { name }));
const dialog = () => screen.queryByRole('dialog');

describe('right column', () => {
  it('shows the count of the selected tab and each card by its title', () => {
    render(<RightColumn />);
    expect(screen.getByRole('tab', { name: '挂起' }).getAttribute('aria-selected')).toBe('true');
    expect(screen.getByLabelText('共 2 项')).toBeTruthy();
    expect(screen.getByTitle('第一行')).toBeTruthy();
    expect(screen.getByLabelText('已置顶')).toBeTruthy();
    tab('收藏');
    expect(screen.getByLabelText('共 3 项')).toBeTruthy();
    expect(screen.getByTitle('（空）')).toBeTruthy();
  });

  it.each([
    ['no conversation active', { activeId: null }, '挂起', '选择对话后可新增挂起', true],
    ['a conversation without parked items', { parked: [] }, '挂起', '把不确定的灵感挂起在这里，稍后再决定。', false],
    ['no favourites', { favorites: [] }, '收藏', '收藏夹为空。新增常用内容，随取随用。', false],
  ])('with %s shows its empty text', (_name, patch, tabName, text, newDisabled) => {
    useWorkbench.setState(patch);
    render(<RightColumn />);
    tab(tabName);
    expect(screen.getByText(text)).toBeTruthy();
    expect((screen.getByRole('button', { name: '新增' }) as HTMLButtonElement).disabled).toBe(newDisabled);
  });

  it('asks about "这条收藏" before deleting a favourite without a title', () => {
    render(<RightColumn />);
    tab('收藏');
    const card = screen.getByTitle('x').closest('article')!;
    fireEvent.click(within(card).getByRole('button', { name: '删除' }));
    const confirm = screen.getByRole('alertdialog');
    expect(within(confirm).getByText('确定从收藏夹删除「这条收藏」？不可恢复。')).toBeTruthy();
    fireEvent.click(within(confirm).getByRole('button', { name: '删除' }));
    expect(actions.deleteFavorite).toHaveBeenCalledWith('f3');
  });

  it('closes its open dialog when the database is switched', () => {
    render(<RightColumn />);
    fireEvent.click(screen.getByTitle('计划'));
    expect(within(dialog()!).getByText('编辑挂起')).toBeTruthy();
    expect((within(dialog()!).getByPlaceholderText('给它起个名字') as HTMLInputElement).value).toBe('计划');
    act(() => useWorkbench.setState({ dbEpoch: 2 }));
    expect(dialog()).toBeNull();
  });
});

describe('item dialog', () => {
  it('submits with Ctrl+Enter, cannot be closed while saving, and shows a failure', async () => {
    const pending = deferred();
    actions.createFavorite.mockImplementation(() => pending.promise);
    render(<RightColumn />);
    tab('收藏');
    fireEvent.click(screen.getByRole('button', { name: '新增' }));
    const box = dialog()!;
    const create = within(box).getByRole('button', { name: '创建' }) as HTMLButtonElement;
    expect(create.disabled).toBe(true);
    expect(document.activeElement).toBe(within(box).getByPlaceholderText('给它起个名字'));

    const content = within(box).getByPlaceholderText('内容…（Cmd·Ctrl+Enter 提交）');
    fireEvent.change(content, { target: { value: '片段' } });
    fireEvent.keyDown(content, { key: 'Enter', ctrlKey: true });
    expect(actions.createFavorite).toHaveBeenCalledWith('', '片段', 1);
    expect((within(box).getByRole('button', { name: '保存中…' }) as HTMLButtonElement).disabled).toBe(true);
    expect((within(box).getByRole('button', { name: '取消' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(dialog()).not.toBeNull();

    await act(async () => pending.reject(new Error('')));
    expect(within(box).getByRole('alert').textContent).toBe('保存失败，请重试');
    expect((within(box).getByPlaceholderText('内容…（Cmd·Ctrl+Enter 提交）') as HTMLTextAreaElement).value).toBe('片段');

    actions.createFavorite.mockImplementation(async () => {});
    await act(async () => fireEvent.click(within(box).getByRole('button', { name: '创建' })));
    expect(dialog()).toBeNull();
  });

  it('shows the store’s stale-context message in its error line', async () => {
    render(<RightColumn />);
    fireEvent.click(screen.getByTitle('计划'));
    act(() => useWorkbench.setState({ activeId: 'c2' }));
    await act(async () => fireEvent.click(within(dialog()!).getByRole('button', { name: '保存' })));
    expect(within(dialog()!).getByRole('alert').textContent).toBe('当前对话已切换，请重新打开编辑');
  });
});

describe('search jump', () => {
  afterEach(() => vi.useRealTimers());

  it('switches to the parked tab, marks the card for 1600 ms and clears the request', async () => {
    vi.useFakeTimers();
    Element.prototype.scrollIntoView = vi.fn();
    const consumePendingScroll = vi.fn(() => useWorkbench.setState({ pendingScroll: null }));
    render(<RightColumn />);
    tab('收藏');
    act(() => useWorkbench.setState({ pendingScroll: { parkedId: 'p2' }, consumePendingScroll }));
    await act(async () => vi.advanceTimersByTime(50));
    expect(screen.getByRole('tab', { name: '挂起' }).getAttribute('aria-selected')).toBe('true');
    const card = screen.getByTitle('计划').closest('article')!;
    expect(card.classList.contains('highlighted')).toBe(true);
    expect(card.scrollIntoView).toHaveBeenCalledWith({ block: 'center' });
    expect(consumePendingScroll).toHaveBeenCalledOnce();
    await act(async () => vi.advanceTimersByTime(1500));
    expect(card.classList.contains('highlighted')).toBe(true);
    await act(async () => vi.advanceTimersByTime(100));
    expect(card.classList.contains('highlighted')).toBe(false);
  });
});
