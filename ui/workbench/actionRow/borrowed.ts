// AI polishing lives in another feature; these are the store fields the row
// reads from it by name, inert until that feature is in the store.
export interface BorrowedAiFields {
  promptPolishSession?: { status?: string } | null;
  startAiOptimize?: () => void | Promise<void>;
}

export function aiBorrowed(state: BorrowedAiFields) {
  return {
    /** Only a rewrite in progress blocks a new one; a finished result does not. */
    polishing: state.promptPolishSession?.status === 'polishing',
    startAiOptimize: state.startAiOptimize,
  };
}
