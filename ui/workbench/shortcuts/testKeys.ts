// Test fixtures: key presses and the Control keys held while they happen.
type Mod = 'ctrl' | 'meta' | 'alt' | 'shift';

export function press(key: string, ...mods: Mod[]) {
  return {
    key,
    ctrlKey: mods.includes('ctrl'),
    metaKey: mods.includes('meta'),
    altKey: mods.includes('alt'),
    shiftKey: mods.includes('shift'),
  };
}

export const none = new Set<string>();
export const left = new Set(['ControlLeft']);
export const right = new Set(['ControlRight']);
export const both = new Set(['ControlLeft', 'ControlRight']);
