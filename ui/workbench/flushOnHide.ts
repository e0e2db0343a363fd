// A page being closed, reloaded or put in the background may never run the
// draft save's 400 ms timer: the pending save is written at once instead.

/**
 * What the desktop shell dispatches on `window` before it destroys its window (the web
 * view may go without a `pagehide`). Each listener hands its write to `detail.waitFor`;
 * the shell waits for them, within a time limit, before the window goes.
 */
export const WINDOW_CLOSING_EVENT = 'lumaro-window-closing';
export interface WindowClosingDetail {
  waitFor(work: Promise<unknown>): void;
}

/** Calls `flush` when the page is hidden or goes away; returns the uninstaller. */
export function flushWhenPageHides(flush: () => Promise<void>): () => void {
  // Nobody but the closing window waits for the result: a failed write keeps its pending mark.
  const run = () => flush().catch(() => undefined);
  const onHide = () => void run();
  const onVisibility = () => {
    if (document.visibilityState === 'hidden') void run();
  };
  const onWindowClosing = (event: Event) => {
    const writing = run();
    (event as CustomEvent<WindowClosingDetail | undefined>).detail?.waitFor?.(writing);
  };
  window.addEventListener('pagehide', onHide);
  document.addEventListener('visibilitychange', onVisibility);
  window.addEventListener(WINDOW_CLOSING_EVENT, onWindowClosing);
  return () => {
    window.removeEventListener('pagehide', onHide);
    document.removeEventListener('visibilitychange', onVisibility);
    window.removeEventListener(WINDOW_CLOSING_EVENT, onWindowClosing);
  };
}
