// The AI-polishing task as the workbench sees it. The polishing feature owns
// the task and gives the store its `startAiOptimize` through the feature hooks;
// until it does, the button and the shortcut stop at their refusals.
import type { StateCreator } from 'zustand';
import type { WorkbenchState } from './workbenchStore';

export type PromptPolishStatus = 'polishing' | 'ready' | 'error' | 'cancelled';

/** The current polishing task; the polishing feature adds its other fields. */
export interface PromptPolishSession {
  requestId: number;
  status: PromptPolishStatus;
}

/** What the polishing window shows; the polishing feature defines the rest. */
export interface ComposeSession {
  requestId: number;
}

export interface PolishSlice {
  promptPolishSession: PromptPolishSession | null;
  startAiOptimize(): Promise<void>;
}

export interface PolishHooks {
  startAiOptimize(): Promise<void>;
}

export function polishInitialState(): Pick<PolishSlice, 'promptPolishSession'> {
  return { promptPolishSession: null };
}

/** Only a rewrite in progress blocks a new one; a finished result does not. */
export const isPolishing = (state: Pick<PolishSlice, 'promptPolishSession'>) =>
  state.promptPolishSession?.status === 'polishing';

export function createPolishSlice(hooks: PolishHooks): StateCreator<WorkbenchState, [], [], PolishSlice> {
  return () => ({
    ...polishInitialState(),
    startAiOptimize: () => hooks.startAiOptimize(),
  });
}
