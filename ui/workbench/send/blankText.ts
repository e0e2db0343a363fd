const NON_BLANK = /\S/;

// The editor already scanned the text it last handed out; its answer is kept
// for that one string so the buttons and shortcuts that ask on every key press
// do not read (and flatten) a large draft again.
let known: { text: string; blank: boolean } | null = null;

/** Notes whether `text` is blank, as found by whoever produced it. */
export function rememberBlankness(text: string, blank: boolean): void {
  known = { text, blank };
}

/** A draft is blank when nothing but white space is left after trimming. */
export function isBlank(text: string): boolean {
  // The same string object compares in constant time; an equal copy gives the same answer.
  if (known !== null && known.text === text) return known.blank;
  return !NON_BLANK.test(text);
}
