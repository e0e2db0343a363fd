// When the keystroke being handled began. A keystroke's task spends time on the
// key's own events and on editing the field before the search text changes; the
// search's first slice counts its time from the key, so the whole task stays
// short however long that took.

/** A key older than this is not the one being handled (the text changed some other way). */
const CURRENT_KEY_MS = 100;

let keyAt = Number.NEGATIVE_INFINITY;

/** Notes a key pressed in the search field, by its event's time stamp. */
export function noteKeystroke(timeStamp: number): void {
  keyAt = timeStamp;
}

/** When the keystroke being handled at `now` began; `now` itself when no key is that recent. */
export function keystrokeStart(now: number): number {
  const age = now - keyAt;
  return age >= 0 && age <= CURRENT_KEY_MS ? keyAt : now;
}
