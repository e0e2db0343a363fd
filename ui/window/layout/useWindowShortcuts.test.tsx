import { act, cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { defaultSettings } from '../../store';
import { useWorkbench } from '../../workbench';
import { useWindowShortcuts } from './useWindowShortcuts';

function Harness() {
  useWindowShortcuts();
  return <button>x</button>;
}

const pressOnBody = (key: string) =>
  document.body.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));

afterEach(() => {
  cleanup();
  useWorkbench.setState({ settings: defaultSettings(), fullscreen: false, activeId: null, draft: '' });
});

describe('useWindowShortcuts', () => {
  it('acts on a newly saved shortcut at once and on the old one no more', () => {
    const parkDraft = vi.fn(async () => {});
    useWorkbench.setState({ settings: defaultSettings(), activeId: 'c1', draft: '想法', parkDraft });
    render(<Harness />);

    act(() => useWorkbench.setState((s) => ({ settings: { ...s.settings, parkShortcut: 'F6', fullscreenShortcut: 'F7' } })));
    pressOnBody('F6');
    expect(parkDraft).toHaveBeenCalledTimes(1);
    act(() => void pressOnBody('F7'));
    expect(useWorkbench.getState().fullscreen).toBe(true);
    act(() => void pressOnBody('F3'));
    expect(useWorkbench.getState().fullscreen).toBe(true);
  });

  it('removes its handlers when the main window goes', () => {
    render(<Harness />);
    cleanup();
    act(() => void pressOnBody('F3'));
    expect(useWorkbench.getState().fullscreen).toBe(false);
  });
});
