import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ConfirmDialog } from './ConfirmDialog';
import { Modal } from './Modal';

afterEach(cleanup);

function renderConfirm(props: { confirmLabel?: string; danger?: boolean } = {}) {
  const onConfirm = vi.fn();
  const onCancel = vi.fn();
  render(
    <ConfirmDialog title="删除对话" message="永久删除「草稿」？" onConfirm={onConfirm} onCancel={onCancel} {...props} />,
  );
  return { onConfirm, onCancel };
}

describe('ConfirmDialog', () => {
  it('shows the title, the message and the default danger button "删除"', () => {
    renderConfirm();
    const dialog = screen.getByRole('alertdialog', { name: '删除对话' });
    expect(dialog.getAttribute('aria-describedby')).toBe(screen.getByText('永久删除「草稿」？').id);
    const buttons = screen.getAllByRole('button');
    expect(buttons.map((b) => b.textContent)).toEqual(['取消', '删除']);
    expect(buttons[1].className).toContain('btn-primary-danger');
  });

  it('can ask without danger and with its own confirm label', () => {
    renderConfirm({ confirmLabel: '仍然关闭', danger: false });
    const confirm = screen.getByRole('button', { name: '仍然关闭' });
    expect(confirm.className).toContain('btn-primary');
    expect(confirm.className).not.toContain('btn-primary-danger');
  });

  it('focuses "取消" first, and Enter confirms even while "取消" has the focus', () => {
    const { onConfirm, onCancel } = renderConfirm();
    const cancel = screen.getByRole('button', { name: '取消' });
    expect(document.activeElement).toBe(cancel);
    fireEvent.keyDown(cancel, { key: 'Enter' });
    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(onCancel).not.toHaveBeenCalled();
    // A held-down key repeats; it confirms only once.
    fireEvent.keyDown(cancel, { key: 'Enter', repeat: true });
    expect(onConfirm).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['Escape', () => fireEvent.keyDown(document.activeElement!, { key: 'Escape' })],
    ['a press on the backdrop', () => fireEvent.pointerDown(screen.getByRole('alertdialog').parentElement!)],
    ['"取消"', () => fireEvent.click(screen.getByRole('button', { name: '取消' }))],
  ])('%s cancels', (_name, act) => {
    const { onConfirm, onCancel } = renderConfirm();
    act();
    expect(onCancel).toHaveBeenCalledTimes(1);
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it('Tab and Shift+Tab cycle through its two buttons', () => {
    renderConfirm();
    const [cancel, confirm] = screen.getAllByRole('button');
    const order: string[] = [];
    for (const shiftKey of [false, false, true, true]) {
      fireEvent.keyDown(document.activeElement!, { key: 'Tab', shiftKey });
      order.push(document.activeElement === cancel ? 'cancel' : document.activeElement === confirm ? 'confirm' : 'elsewhere');
    }
    expect(order).toEqual(['confirm', 'cancel', 'confirm', 'cancel']);
  });

  it('over a modal takes Escape and Enter for itself and gives the focus back on closing', () => {
    const onModalClose = vi.fn();
    const onConfirmed = vi.fn();
    function Harness() {
      const [asking, setAsking] = useState(false);
      return (
        <Modal title="设置" onClose={onModalClose}>
          <button onClick={() => setAsking(true)}>恢复默认</button>
          {asking && (
            <ConfirmDialog
              title="恢复默认"
              message="是否确定重置"
              confirmLabel="确定重置"
              onConfirm={() => {
                onConfirmed();
                setAsking(false);
              }}
              onCancel={() => setAsking(false)}
            />
          )}
        </Modal>
      );
    }
    render(<Harness />);
    const reset = screen.getByText('恢复默认');
    reset.focus();
    fireEvent.click(reset);

    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(onModalClose).not.toHaveBeenCalled();
    expect(document.activeElement).toBe(reset);

    fireEvent.click(reset);
    fireEvent.keyDown(document.activeElement!, { key: 'Enter' });
    expect(onConfirmed).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(screen.getByRole('dialog', { name: '设置' })).toBeTruthy();
    expect(document.activeElement).toBe(reset);
  });

  it('keeps showing its last message while it fades out after the owner dropped the data', () => {
    function Harness() {
      const [pending, setPending] = useState<string | null>('周报');
      return (
        <ConfirmDialog
          open={pending !== null}
          title="删除对话"
          message={`永久删除「${pending ?? ''}」？`}
          onConfirm={() => setPending(null)}
          onCancel={() => setPending(null)}
        />
      );
    }
    render(<Harness />);
    fireEvent.click(screen.getByRole('button', { name: '删除' }));
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(screen.getByText('永久删除「周报」？')).toBeTruthy();
  });
});
