import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { SettingsDialog } from './SettingsDialog';
import { stubWorkbench } from './testStore';
import buildConfig from '../../../build-config.json';

afterEach(cleanup);

describe('settings dialog', () => {
  it('lists the sections and keeps the last chosen one across closing and opening', async () => {
    stubWorkbench();
    const onClose = vi.fn();
    const { rerender } = render(<SettingsDialog open onClose={onClose} />);
    const dialog = screen.getByRole('dialog', { name: '设置' });
    expect(dialog.textContent).toContain(`v${buildConfig.version}`);
    const nav = within(dialog).getByRole('navigation', { name: '设置分区' });
    expect(within(nav).getAllByRole('button').map((b) => b.textContent)).toEqual([
      '编辑器外观',
      '布局',
      '快捷键',
      '已归档对话',
    ]);
    expect(within(nav).getByRole('button', { name: '编辑器外观' }).getAttribute('aria-current')).toBe('page');

    fireEvent.click(within(nav).getByRole('button', { name: '已归档对话' }));
    expect(screen.getByText('暂无已归档对话')).toBeTruthy();

    fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
    expect(onClose).toHaveBeenCalled();
    rerender(<SettingsDialog open={false} onClose={onClose} />);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    rerender(<SettingsDialog open onClose={onClose} />);
    const reopened = within(screen.getByRole('dialog')).getByRole('button', { name: '已归档对话' });
    expect(reopened.getAttribute('aria-current')).toBe('page');
    expect(screen.getByText('暂无已归档对话')).toBeTruthy();
  });

  it('lets Escape in a recording field cancel the recording, not close the dialog', () => {
    stubWorkbench();
    const onClose = vi.fn();
    render(<SettingsDialog open onClose={onClose} />);
    fireEvent.click(screen.getByRole('button', { name: '快捷键' }));
    const field = screen.getByLabelText('录制「全屏」快捷键') as HTMLInputElement;
    act(() => field.focus());
    expect(field.value).toBe('按下组合键…');
    fireEvent.keyDown(field, { key: 'Escape' });
    expect(document.activeElement).not.toBe(field);
    expect(field.value).toBe('F3');
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole('dialog', { name: '设置' })).toBeTruthy();
  });
});
