import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { deferred } from '../../lib/testDeferred';
import { useWorkbench } from '../../workbench';
import { ArchivedSection } from './ArchivedSection';
import { stubWorkbench } from './testStore';

afterEach(cleanup);

const conversations = [
  { id: 'a', title: 'Open one' },
  { id: 'b', title: 'Old project', archived: true },
  { id: 'c', title: 'Older project', archived: true },
];

describe('archived section', () => {
  it('says so when nothing is archived', () => {
    stubWorkbench({ conversations: conversations.slice(0, 1) });
    render(<ArchivedSection />);
    expect(screen.getByText('暂无已归档对话')).toBeTruthy();
  });

  it('disables every restore button while one restore runs, then drops the restored row', async () => {
    const store = stubWorkbench({ conversations });
    const pending = deferred();
    store.setConversationArchived.mockImplementation(async (id) => {
      await pending.promise;
      useWorkbench.setState((s) => ({
        conversations: s.conversations.map((c) => (c.id === id ? { ...c, archived: false } : c)),
      }));
    });
    render(<ArchivedSection />);
    expect(screen.queryByText('Open one')).toBeNull();
    fireEvent.click(screen.getAllByRole('button', { name: '恢复' })[0]);
    expect(store.setConversationArchived).toHaveBeenCalledWith('b', false);
    for (const button of screen.getAllByRole('button', { name: '恢复' })) {
      expect((button as HTMLButtonElement).disabled).toBe(true);
    }
    pending.resolve();
    await waitFor(() => expect(screen.queryByText('Old project')).toBeNull());
    expect((screen.getByRole('button', { name: '恢复' }) as HTMLButtonElement).disabled).toBe(false);
  });

  it('reports a failed restore and enables the buttons again', async () => {
    const store = stubWorkbench({ conversations });
    store.setConversationArchived.mockRejectedValue(new Error('disk full'));
    render(<ArchivedSection />);
    fireEvent.click(screen.getAllByRole('button', { name: '恢复' })[1]);
    await waitFor(() => expect(store.showToast).toHaveBeenCalledWith('恢复失败，请重试', 'error'));
    expect(screen.getAllByRole('button', { name: '恢复' }).every((b) => !(b as HTMLButtonElement).disabled)).toBe(true);
  });
});
