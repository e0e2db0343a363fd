// Full screen and the polishing window's open flag. Neither is stored: full
// screen is off at every start and leaves the stored hidden flags alone.
import type { StateCreator } from 'zustand';
import type { ComposeSession } from '../polishSlice';
import type { WorkbenchState } from '../workbenchStore';

export interface LayoutSlice {
  fullscreen: boolean;
  composeOpen: boolean;
  /** The polishing window's session; the polishing feature fills in its shape. */
  composeSession: ComposeSession | null;
  toggleFullscreen(): void;
  openCompose(): void;
  closeCompose(): void;
  resetCompose(): void;
  setComposeSession(session: ComposeSession | null): void;
}

/** Not stored and emptied at a database switch (full screen stays as it is). */
export function composeInitialState(): Pick<LayoutSlice, 'composeOpen' | 'composeSession'> {
  return { composeOpen: false, composeSession: null };
}

export function createLayoutSlice(): StateCreator<WorkbenchState, [], [], LayoutSlice> {
  return (set, get) => ({
    fullscreen: false,
    ...composeInitialState(),
    toggleFullscreen: () => set({ fullscreen: !get().fullscreen }),
    openCompose: () => set({ composeOpen: true }),
    closeCompose: () => set({ composeOpen: false }),
    resetCompose: () => set({ composeSession: null }),
    setComposeSession: (session) => set({ composeSession: session }),
  });
}
