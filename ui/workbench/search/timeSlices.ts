// Long work on the page's one thread, cut into slices of a few milliseconds so
// that keystrokes and painting get their turn in between.

/** How long one slice may run before the work lets the page go first. */
export const SLICE_MS = 8;

type YieldingScheduler = { yield?: () => Promise<void> };

/** Lets the page handle waiting input and paint before the work goes on. */
export function yieldToPage(): Promise<void> {
  const scheduler = (globalThis as { scheduler?: YieldingScheduler }).scheduler;
  if (typeof scheduler?.yield === 'function') return scheduler.yield();
  return new Promise((resolve) => setTimeout(resolve, 0));
}

/**
 * Lets every task already waiting run first, not only input and painting: work
 * that goes on in the background after its first results are shown must not
 * hold up the page's other tasks (a continuation of `yieldToPage` runs ahead
 * of them).
 */
export function yieldToWaitingTasks(): Promise<void> {
  if (typeof MessageChannel !== 'function') return new Promise((resolve) => setTimeout(resolve, 0));
  return new Promise((resolve) => {
    // A posted message, unlike a nested timer, is not held back a few milliseconds.
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

export interface Slicer {
  /** Pauses when the current slice has run its time (calling `beforePause` first), else goes on at once. */
  maybePause(beforePause?: () => void): Promise<void>;
}

export function createSlicer(
  pause: () => Promise<void> = yieldToPage,
  sliceMs = SLICE_MS,
  now: () => number = () => performance.now(),
): Slicer {
  let sliceStart = now();
  return {
    async maybePause(beforePause) {
      if (now() - sliceStart < sliceMs) return;
      beforePause?.();
      await pause();
      sliceStart = now();
    },
  };
}

/**
 * Runs a generator that yields at its safe points, pausing between slices.
 * Resolves with its result, or undefined once `signal` is aborted (checked at
 * every pause, so a cancelled run stops within one slice). Before each pause
 * `onPause` gets what the work last yielded (its progress so far).
 */
export async function runInSlices<T, P = void>(
  work: Generator<P, T, void>,
  slicer: Slicer,
  signal?: AbortSignal,
  onPause?: (progress: P) => void,
): Promise<T | undefined> {
  for (;;) {
    if (signal?.aborted) return undefined;
    const step = work.next();
    if (step.done) return step.value;
    await slicer.maybePause(onPause && (() => onPause(step.value)));
  }
}
