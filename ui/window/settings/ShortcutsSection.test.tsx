import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useWorkbench } from '../../workbench';
import { TYPING_SHORTCUT_REFUSAL } from '../../workbench/shortcuts';
import { ShortcutsSection } from './ShortcutsSection';
import { stubWorkbench } from './testStore';

let store: ReturnType<typeof stubWorkbench>;

beforeEach(() => {
  store = stubWorkbench();
  render(<ShortcutsSection />);
});
afterEach(() => {
  cleanup();
  window.dispatchEvent(new Event('blur')); // forget held keys
});

const focus = (element: HTMLElement) => act(() => element.focus());

const field = (label: string) => screen.getByLabelText(`录制「${label}」快捷键`) as HTMLInputElement;

/** Holds the given Control keys (as the real keyboard reports them) and presses `key`. */
function press(target: HTMLElement, key: string, init: KeyboardEventInit & { controls?: string[] } = {}) {
  const { controls = [], ...rest } = init;
  for (const code of controls) fireEvent.keyDown(target, { key: 'Control', code, ctrlKey: true });
  return fireEvent.keyDown(target, { key, ctrlKey: controls.length > 0, ...rest });
}

describe('shortcut recorder', () => {
  it('shows every row in display form and the prompt while recording', () => {
    expect(field('发送').value).toBe('右Ctrl+Enter');
    expect(field('退出全屏').value).toBe('Esc');
    fireEvent.focus(field('挂起'));
    expect(field('挂起').value).toBe('按下组合键…');
    fireEvent.blur(field('挂起'));
    expect(field('挂起').value).toBe('Alt+Enter');
  });

  it('ignores presses that are no shortcut yet, leaves Tab alone and cancels on Escape', () => {
    const input = field('挂起');
    focus(input);
    expect(press(input, 'Shift', { shiftKey: true })).toBe(false); // default prevented
    expect(press(input, 'a')).toBe(false);
    expect(press(input, 'F13')).toBe(false);
    expect(document.activeElement).toBe(input);
    expect(press(input, 'Tab')).toBe(true);
    press(input, 'Escape');
    expect(document.activeElement).not.toBe(input);
    expect(store.updateSettings).not.toHaveBeenCalled();
    expect(useWorkbench.getState().settings.parkShortcut).toBe('Alt+Enter');
  });

  it('stores a new shortcut and ends recording', () => {
    const input = field('挂起');
    focus(input);
    press(input, 'k', { altKey: true, shiftKey: true });
    expect(store.updateSettings).toHaveBeenCalledWith({ parkShortcut: 'Alt+Shift+K' });
    expect(document.activeElement).not.toBe(input);
    expect(field('挂起').value).toBe('Alt+Shift+K');
  });

  it('records F1–F12 alone and keeps the Control side', () => {
    focus(field('全屏'));
    press(field('全屏'), 'F5');
    expect(store.updateSettings).toHaveBeenLastCalledWith({ fullscreenShortcut: 'F5' });
    focus(field('发送'));
    press(field('发送'), 'Enter', { controls: ['ControlRight'] });
    expect(store.updateSettings).toHaveBeenLastCalledWith({ sendShortcut: 'RightCtrl+Enter' });
  });

  it.each([
    ['both Controls (generic Ctrl) against 发送', ['ControlLeft', 'ControlRight'], '发送'],
    ['left Control against AI优化', ['ControlLeft'], 'AI优化'],
  ])('refuses %s and keeps recording', (_, controls, label) => {
    const input = field('挂起');
    focus(input);
    press(input, 'Enter', { controls });
    expect(store.showToast).toHaveBeenCalledWith(`快捷键与「${label}」冲突`, 'error');
    expect(store.updateSettings).not.toHaveBeenCalled();
    expect(document.activeElement).toBe(input);
    expect(input.value).toBe('按下组合键…');
  });

  it.each([
    ['Shift+A', 'A'],
    ['Shift+Enter', 'Enter'],
  ])('refuses %s with a message and keeps recording', (_, key) => {
    const input = field('挂起');
    focus(input);
    press(input, key, { shiftKey: true });
    expect(store.showToast).toHaveBeenCalledWith(TYPING_SHORTCUT_REFUSAL, 'error');
    expect(store.updateSettings).not.toHaveBeenCalled();
    expect(document.activeElement).toBe(input);
  });

  it('restores a default through the same conflict check', () => {
    useWorkbench.setState((s) => ({ settings: { ...s.settings, sendShortcut: 'Alt+Enter', parkShortcut: 'F8' } }));
    const restorePark = screen.getAllByRole('button', { name: '恢复默认' })[1];
    expect(restorePark.title).toBe('恢复默认（Alt+Enter）');
    fireEvent.click(restorePark);
    expect(store.showToast).toHaveBeenCalledWith('快捷键与「发送」冲突', 'error');
    expect(useWorkbench.getState().settings.parkShortcut).toBe('F8');

    fireEvent.click(screen.getAllByRole('button', { name: '恢复默认' })[0]);
    expect(store.updateSettings).toHaveBeenCalledWith({ sendShortcut: 'RightCtrl+Enter' });
  });
});
