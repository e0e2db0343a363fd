export const MIN_FONT_SIZE = 12;
export const MAX_FONT_SIZE = 64;
export const FONT_SIZE_SAVE_DELAY_MS = 300;

/** How the zoom reaches the host's settings. */
export interface FontZoomAccess {
  /** The current `editorFontSize`. */
  fontSize(): number;
  /** Puts the size into the store's settings at once, so every editor follows. */
  showFontSize(size: number): void;
  /** Persists the size (`updateSettings({ editorFontSize })`). */
  saveFontSize(size: number): void;
}

export interface FontZoom {
  zoom(step: 1 | -1): void;
  /** Saves a pending size now (used when the host goes away). */
  flush(): void;
}

/**
 * Each step shows the new size at once; the size is saved once, 300 ms after
 * the last step, so a burst of wheel steps makes one settings write.
 */
export function createFontZoom(access: FontZoomAccess, saveDelayMs = FONT_SIZE_SAVE_DELAY_MS): FontZoom {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let pending: number | undefined;
  const flush = () => {
    clearTimeout(timer);
    timer = undefined;
    if (pending === undefined) return;
    const size = pending;
    pending = undefined;
    access.saveFontSize(size);
  };
  return {
    zoom(step) {
      const current = access.fontSize();
      const next = Math.min(MAX_FONT_SIZE, Math.max(MIN_FONT_SIZE, current + step));
      if (next === current) return;
      access.showFontSize(next);
      pending = next;
      clearTimeout(timer);
      timer = setTimeout(flush, saveDelayMs);
    },
    flush,
  };
}
