import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { defaultSettings } from '../../store';
import { useWorkbench } from '../../workbench';
import { LayoutSection } from './LayoutSection';
import { stubWorkbench } from './testStore';

let store: ReturnType<typeof stubWorkbench>;

beforeEach(() => {
  store = stubWorkbench();
});
afterEach(cleanup);

describe('layout section', () => {
  it('writes each switch and the Enter behaviour at once', () => {
    render(<LayoutSection />);
    const switches = screen.getAllByRole('switch');
    expect(switches.map((s) => s.getAttribute('aria-label'))).toEqual([
      '编辑框默认预置（1. ）',
      '显示固定内容',
      '显示账号',
      '按钮文案显示',
      '显示按钮行',
      '底部补多行回车',
    ]);
    fireEvent.click(screen.getByRole('switch', { name: '显示按钮行' }));
    expect(store.updateSettings).toHaveBeenLastCalledWith({ showActionRow: false });
    expect(screen.getByRole('switch', { name: '显示按钮行' }).getAttribute('aria-checked')).toBe('false');

    fireEvent.change(screen.getByLabelText('回车键行为'), { target: { value: 'none' } });
    expect(store.updateSettings).toHaveBeenLastCalledWith({ enterBehavior: 'none' });
  });

  it('resets layout, colours, font and shortcuts after confirmation, keeping the Enter behaviour', async () => {
    useWorkbench.setState({
      settings: {
        ...defaultSettings(),
        leftHidden: true,
        panelWidths: { left: 33, right: 10 },
        inputHeight: 480,
        editorFontSize: 40,
        editorTextColor: '#123456',
        sendShortcut: 'F9',
        enterBehavior: 'none',
        showActionRow: false,
      },
    });
    render(<LayoutSection />);
    fireEvent.click(screen.getByRole('button', { name: '恢复默认' }));
    const confirm = screen.getByRole('alertdialog');
    expect(confirm.textContent).toContain(
      '本次重置会重置分栏显隐、宽度、输入框高度、字体大小、编辑框 / Markdown 渲染颜色与快捷键为默认值。是否确定重置',
    );
    fireEvent.click(screen.getByRole('button', { name: '确定重置' }));
    await waitFor(() => expect(store.showToast).toHaveBeenCalledWith('已恢复默认', 'info'));
    const defaults = defaultSettings();
    expect(useWorkbench.getState().settings).toEqual({
      ...defaults,
      enterBehavior: 'none',
      showActionRow: false,
    });
    expect(store.updateSettings).toHaveBeenCalledTimes(1);
    await waitFor(() => expect(screen.queryByRole('alertdialog')).toBeNull());
  });

  it('changes nothing when the confirmation is cancelled', async () => {
    render(<LayoutSection />);
    fireEvent.click(screen.getByRole('button', { name: '恢复默认' }));
    fireEvent.click(screen.getByRole('button', { name: '取消' }));
    await waitFor(() => expect(screen.queryByRole('alertdialog')).toBeNull());
    expect(store.updateSettings).not.toHaveBeenCalled();
  });
});
