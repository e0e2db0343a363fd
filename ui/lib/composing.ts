/**
 * Whether a key-down belongs to an input method's composition: such a key
 * (the Enter that confirms a candidate, the Escape that drops it) is the input
 * method's, never a command. WebKit reports the confirming key with key code
 * 229 and without `isComposing`, so both are checked.
 */
export function isComposingKey(event: { isComposing?: boolean; keyCode?: number }): boolean {
  return event.isComposing === true || event.keyCode === 229;
}
