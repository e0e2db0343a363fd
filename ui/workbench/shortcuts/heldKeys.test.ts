import { describe, expect, it } from 'vitest';
import { heldKeys } from './heldKeys';
import { matchesShortcut } from './matchShortcut';

function key(type: 'keydown' | 'keyup', code: string, ctrlKey = true) {
  const event = new KeyboardEvent(type, { code, key: code.startsWith('Control') ? 'Control' : 'Enter', ctrlKey, bubbles: true });
  window.dispatchEvent(event);
  return event;
}

describe('held-key set', () => {
  it('tracks Control keys by side and empties when the window loses focus', () => {
    key('keydown', 'ControlRight');
    expect([...heldKeys]).toEqual(['ControlRight']);
    expect(matchesShortcut(key('keydown', 'Enter'), 'RightCtrl+Enter')).toBe(true);
    expect(matchesShortcut(key('keydown', 'Enter'), 'LeftCtrl+Enter')).toBe(false);

    key('keydown', 'ControlLeft');
    expect(heldKeys.has('ControlLeft')).toBe(true);
    key('keyup', 'ControlRight', false);
    expect(heldKeys.has('ControlRight')).toBe(false);

    window.dispatchEvent(new Event('blur'));
    expect(heldKeys.size).toBe(0);
  });

  it('is filled before any other window handler sees the key-down', () => {
    let seen: string[] = [];
    const spy = () => {
      seen = [...heldKeys];
    };
    window.addEventListener('keydown', spy, true);
    key('keydown', 'ControlLeft');
    window.removeEventListener('keydown', spy, true);
    window.dispatchEvent(new Event('blur'));
    expect(seen).toContain('ControlLeft');
  });
});
