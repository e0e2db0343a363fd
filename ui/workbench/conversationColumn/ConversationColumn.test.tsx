import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { conversationRepo } from '../../store';
import { freshCurrentDatabase } from '../../store/testDatabase';
import { useWorkbench } from '../workbenchStore';
import { ConversationColumn } from './ConversationColumn';

const state = () => useWorkbench.getState();

beforeEach(async () => {
  await freshCurrentDatabase();
  await state().init();
  await state().createConversation('留下的');
  useWorkbench.setState({ toasts: [] });
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('a row action that fails', () => {
  it.each([
    {
      name: 'archiving shows 归档失败，请重试',
      fail: () => vi.spyOn(conversationRepo, 'update').mockRejectedValueOnce(new Error('disk full')),
      choose: () => fireEvent.click(screen.getByRole('menuitem', { name: '归档' })),
      toast: '归档失败，请重试',
    },
    {
      name: 'deleting shows 删除失败，请重试 after the confirmation',
      fail: () => vi.spyOn(conversationRepo, 'remove').mockRejectedValueOnce(new Error('disk full')),
      choose: () => {
        fireEvent.click(screen.getByRole('menuitem', { name: '删除' }));
        fireEvent.click(screen.getByRole('button', { name: '永久删除' }));
      },
      toast: '删除失败，请重试',
    },
  ])('$name and keeps the conversation', async ({ fail, choose, toast }) => {
    render(<ConversationColumn />);
    fail();
    fireEvent.contextMenu(screen.getByText('留下的'));
    choose();
    await waitFor(() => expect(state().toasts.map((t) => [t.message, t.type])).toEqual([[toast, 'error']]));
    expect(state().conversations.map((c) => [c.title, c.archived])).toEqual([['留下的', undefined]]);
    expect(screen.getByText('留下的')).toBeTruthy();
  });
});
