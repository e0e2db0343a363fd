/**
 * One signal that fires on the caller's cancellation or when `timeoutMs` has passed,
 * whichever comes first, and tells afterwards which of the two it was.
 */
export interface TimeLimit {
  signal: AbortSignal;
  timedOut(): boolean;
  /** Stops the clock and lets go of the caller's signal. */
  dispose(): void;
}

export function startTimeLimit(caller: AbortSignal | undefined, timeoutMs: number): TimeLimit {
  const controller = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() => {
    timedOut = true;
    controller.abort(new DOMException('time limit reached', 'TimeoutError'));
  }, timeoutMs);
  const onCancel = () => controller.abort(caller?.reason);
  if (caller?.aborted) onCancel();
  else caller?.addEventListener('abort', onCancel, { once: true });
  return {
    signal: controller.signal,
    timedOut: () => timedOut,
    dispose() {
      clearTimeout(timer);
      caller?.removeEventListener('abort', onCancel);
    },
  };
}
