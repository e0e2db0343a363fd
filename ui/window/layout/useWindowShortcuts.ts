import { useEffect } from 'react';
import { useWorkbench } from '../../workbench';
import { heldKeys, type ShortcutSettings } from '../../workbench/shortcuts';
import { onWindowKeyBubble, onWindowKeyCapture } from './windowKeys';

/**
 * Installs the window's capture and bubble key handlers while the main window
 * is shown, anew whenever a shortcut setting changes.
 */
export function useWindowShortcuts(): void {
  const sendShortcut = useWorkbench((s) => s.settings.sendShortcut);
  const parkShortcut = useWorkbench((s) => s.settings.parkShortcut);
  const fullscreenShortcut = useWorkbench((s) => s.settings.fullscreenShortcut);
  const exitFullscreenShortcut = useWorkbench((s) => s.settings.exitFullscreenShortcut);
  const aiOptimizeShortcut = useWorkbench((s) => s.settings.aiOptimizeShortcut);

  useEffect(() => {
    const shortcuts: ShortcutSettings = {
      sendShortcut,
      parkShortcut,
      fullscreenShortcut,
      exitFullscreenShortcut,
      aiOptimizeShortcut,
    };
    const capture = (event: KeyboardEvent) => onWindowKeyCapture(event, shortcuts, useWorkbench.getState(), heldKeys);
    const bubble = (event: KeyboardEvent) => {
      const state = useWorkbench.getState();
      onWindowKeyBubble(
        event,
        { ...state, settings: { ...state.settings, ...shortcuts } },
        () => void state.startAiOptimize().catch(() => undefined),
        heldKeys,
      );
    };
    window.addEventListener('keydown', capture, true);
    window.addEventListener('keydown', bubble);
    return () => {
      window.removeEventListener('keydown', capture, true);
      window.removeEventListener('keydown', bubble);
    };
  }, [sendShortcut, parkShortcut, fullscreenShortcut, exitFullscreenShortcut, aiOptimizeShortcut]);
}
