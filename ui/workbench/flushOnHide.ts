// A page being closed, reloaded or put in the background may never run the
// draft save's 400 ms timer: the pending save is written at once instead.

/** Calls `flush` when the page is hidden or goes away; returns the uninstaller. */
export function flushWhenPageHides(flush: () => Promise<void>): () => void {
  const run = () => {
    // Nobody waits for the result: a failed write keeps its pending mark.
    flush().catch(() => undefined);
  };
  const onVisibility = () => {
    if (document.visibilityState === 'hidden') run();
  };
  window.addEventListener('pagehide', run);
  document.addEventListener('visibilitychange', onVisibility);
  return () => {
    window.removeEventListener('pagehide', run);
    document.removeEventListener('visibilitychange', onVisibility);
  };
}
