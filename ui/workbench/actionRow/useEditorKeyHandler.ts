import { useCallback } from 'react';
import { useWorkbench, type WorkbenchState } from '../workbenchStore';
import { aiBorrowed, type BorrowedAiFields } from './borrowed';
import { handleEditorKey } from './editorKeys';

/**
 * The key handler the input area hands to the draft editor: true means the
 * key press was a send, park or AI-optimise shortcut and must go no further.
 * It reads the store at key time, so it never holds a stale draft.
 */
export function useEditorKeyHandler(): (event: KeyboardEvent) => boolean {
  return useCallback((event: KeyboardEvent) => {
    const state = useWorkbench.getState() as WorkbenchState & BorrowedAiFields;
    const start = aiBorrowed(state).startAiOptimize;
    const handled = handleEditorKey(event, state, start && (() => void Promise.resolve(start()).catch(() => undefined)));
    // No line break or other default action follows a claimed shortcut.
    if (handled) event.preventDefault();
    return handled;
  }, []);
}
