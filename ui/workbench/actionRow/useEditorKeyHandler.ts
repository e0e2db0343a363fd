import { useCallback } from 'react';
import { useWorkbench } from '../workbenchStore';
import { handleEditorKey } from './editorKeys';

/**
 * The key handler the input area hands to the draft editor: true means the
 * key press was a send, park or AI-optimise shortcut and must go no further.
 * It reads the store at key time, so it never holds a stale draft.
 */
export function useEditorKeyHandler(): (event: KeyboardEvent) => boolean {
  return useCallback((event: KeyboardEvent) => {
    const state = useWorkbench.getState();
    const handled = handleEditorKey(event, state, () => void state.startAiOptimize().catch(() => undefined));
    // No line break or other default action follows a claimed shortcut.
    if (handled) event.preventDefault();
    return handled;
  }, []);
}
