/** Writes only the last of quickly scheduled values, `delay` ms after the last one. */
export interface DelayedWrite<T> {
  schedule(value: T): void;
  cancel(): void;
  isPending(): boolean;
}

export function createDelayedWrite<T>(delay: number, write: (value: T) => void): DelayedWrite<T> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  return {
    schedule(value) {
      clearTimeout(timer);
      timer = setTimeout(() => {
        timer = undefined;
        write(value);
      }, delay);
    },
    cancel() {
      clearTimeout(timer);
      timer = undefined;
    },
    isPending: () => timer !== undefined,
  };
}
