// Full screen and the polishing window's open flag. Neither is stored: full
// screen is off at every start and leaves the stored hidden flags alone.
import type { StateCreator } from 'zustand';
import type { WorkbenchState } from '../workbenchStore';

export interface LayoutSlice {
  fullscreen: boolean;
  composeOpen: boolean;
  /** The polishing window's session; its shape belongs to the polishing feature. */
  composeSession: unknown;
  toggleFullscreen(): void;
  openCompose(): void;
  closeCompose(): void;
  resetCompose(): void;
  setComposeSession(session: unknown): void;
}

export function createLayoutSlice(): StateCreator<WorkbenchState, [], [], LayoutSlice> {
  return (set, get) => ({
    fullscreen: false,
    composeOpen: false,
    composeSession: null,
    toggleFullscreen: () => set({ fullscreen: !get().fullscreen }),
    openCompose: () => set({ composeOpen: true }),
    closeCompose: () => set({ composeOpen: false }),
    resetCompose: () => set({ composeSession: null }),
    setComposeSession: (session) => set({ composeSession: session }),
  });
}
