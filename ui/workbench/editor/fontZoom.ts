export const MIN_FONT_SIZE = 12;
export const MAX_FONT_SIZE = 64;
export const FONT_SIZE_SAVE_DELAY_MS = 300;

/** How the zoom reaches the host's settings. */
export interface FontZoomAccess {
  /** The current `editorFontSize`. */
  fontSize(): number;
  /** Shows the size at once (every editor follows) and saves it 300 ms after the last step. */
  changeFontSize(size: number): void;
  /** Saves a size still waiting for its quiet period now. */
  flushFontSize(): void;
}

export interface FontZoom {
  zoom(step: 1 | -1): void;
  /** Saves a pending size now (used when the host goes away). */
  flush(): void;
}

/** Each step moves the size by one within the limits; a step at a limit does nothing. */
export function createFontZoom(access: FontZoomAccess): FontZoom {
  return {
    zoom(step) {
      const current = access.fontSize();
      const next = Math.min(MAX_FONT_SIZE, Math.max(MIN_FONT_SIZE, current + step));
      if (next !== current) access.changeFontSize(next);
    },
    flush: () => access.flushFontSize(),
  };
}

/** The zoom access of a host whose font size is the store's `editorFontSize`. */
export function storeFontZoomAccess(store: {
  getState(): {
    settings: { editorFontSize: number };
    changeSettings(patch: { editorFontSize: number }, saveDelayMs?: number): void;
    flushSettings(): Promise<void>;
  };
}): FontZoomAccess {
  return {
    fontSize: () => store.getState().settings.editorFontSize,
    changeFontSize: (size) => store.getState().changeSettings({ editorFontSize: size }, FONT_SIZE_SAVE_DELAY_MS),
    flushFontSize: () => void store.getState().flushSettings().catch(() => undefined),
  };
}
