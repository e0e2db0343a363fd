// Keystroke-to-paint latency, measured in the page: from the key event's own
// time stamp to the first task after the next animation frame, which runs once
// that frame has been painted.

export interface LatencyProbe {
  samples: number[];
  /** Resolves when at least `count` samples exist. */
  waitFor(count: number): Promise<void>;
}

export function installLatencyProbe(): LatencyProbe {
  const samples: number[] = [];
  const waiters: { count: number; resolve: () => void }[] = [];
  const channel = new MessageChannel();
  let pending: number[] = [];
  channel.port1.onmessage = () => {
    const now = performance.now();
    for (const start of pending) samples.push(now - start);
    pending = [];
    for (const waiter of [...waiters]) {
      if (samples.length >= waiter.count) {
        waiters.splice(waiters.indexOf(waiter), 1);
        waiter.resolve();
      }
    }
  };
  window.addEventListener(
    'keydown',
    (event) => {
      pending.push(event.timeStamp);
      requestAnimationFrame(() => channel.port2.postMessage(null));
    },
    { capture: true },
  );
  return {
    samples,
    waitFor: (count) =>
      samples.length >= count ? Promise.resolve() : new Promise((resolve) => waiters.push({ count, resolve })),
  };
}
