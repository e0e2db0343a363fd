// Physical key codes currently held down. Keyboard events only say "Control is
// held", not which one, so left and right Control are told apart from here.
const held = new Set<string>();

export const heldKeys: ReadonlySet<string> = held;

let installedOn: Window | null = null;

function onKeyDown(event: KeyboardEvent): void {
  if (event.code) held.add(event.code);
}

function onKeyUp(event: KeyboardEvent): void {
  held.delete(event.code);
}

function onBlur(): void {
  held.clear();
}

/**
 * Starts tracking on the window. Capture listeners registered first run before
 * every other window handler of the same event, so this runs at module load.
 */
export function installHeldKeyTracking(win: Window = window): void {
  if (installedOn === win) return;
  installedOn = win;
  win.addEventListener('keydown', onKeyDown, true);
  win.addEventListener('keyup', onKeyUp, true);
  win.addEventListener('blur', onBlur);
}

if (typeof window !== 'undefined') installHeldKeyTracking(window);
