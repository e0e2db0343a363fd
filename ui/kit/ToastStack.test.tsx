import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { ToastStack, type ToastItem } from './ToastStack';

afterEach(cleanup);

it('stacks toasts oldest first, styled by type, and a click dismisses that one', () => {
  const toasts: ToastItem[] = [
    { id: 1, message: '已合并复制到剪贴板', type: 'success' },
    { id: 2, message: '删除失败，请重试', type: 'error' },
    { id: 3, message: '已恢复默认', type: 'info' },
  ];
  const onDismiss = vi.fn();
  const { container } = render(<ToastStack toasts={toasts} onDismiss={onDismiss} />);
  const shown = Array.from(container.querySelectorAll('.toast'));
  expect(shown.map((t) => [t.textContent, t.className])).toEqual([
    ['已合并复制到剪贴板', 'toast toast-success'],
    ['删除失败，请重试', 'toast toast-error'],
    ['已恢复默认', 'toast toast-info'],
  ]);
  expect(screen.getByRole('alert').textContent).toBe('删除失败，请重试');

  fireEvent.click(screen.getByText('删除失败，请重试'));
  expect(onDismiss).toHaveBeenCalledExactlyOnceWith(2);
});
