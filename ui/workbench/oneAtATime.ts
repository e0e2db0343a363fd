// A second press of the same action (a double click, a repeated shortcut)
// while the first still runs would record the draft twice: it does nothing.

export interface OneAtATime {
  /** Runs `action` unless one with the same key still runs; then resolves at once. */
  run(key: string, action: () => Promise<void>): Promise<void>;
}

export function createOneAtATime(): OneAtATime {
  const running = new Set<string>();
  return {
    async run(key, action) {
      if (running.has(key)) return;
      running.add(key);
      try {
        await action();
      } finally {
        running.delete(key);
      }
    },
  };
}
