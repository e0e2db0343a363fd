// The page's small preference store (local storage). It may be missing or refuse
// access (private modes, sandboxed pages); then nothing is remembered, and a read
// finds nothing.

/** The value kept under `key`, or null. */
export function readPreference(key: string): string | null {
  try {
    return globalThis.localStorage.getItem(key);
  } catch {
    return null;
  }
}

/** Keeps `value` under `key`; null or an empty text forgets the key. */
export function writePreference(key: string, value: string | null): void {
  try {
    if (value) globalThis.localStorage.setItem(key, value);
    else globalThis.localStorage.removeItem(key);
  } catch {
    // Not remembered.
  }
}
