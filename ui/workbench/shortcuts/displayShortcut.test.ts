import { describe, expect, it } from 'vitest';
import { displayShortcut } from './displayShortcut';

describe('displayShortcut', () => {
  it.each([
    ['RightCtrl+Enter', '右Ctrl+Enter'],
    ['LeftCtrl+Enter', '左Ctrl+Enter'],
    ['leftctrl+RIGHTCTRL+k', '左Ctrl+右Ctrl+k'],
    ['Escape', 'Esc'],
    ['Shift+Escape', 'Shift+Esc'],
    ['EscapeKey', 'EscapeKey'],
    ['Alt+Enter', 'Alt+Enter'],
    ['Ctrl+F3', 'Ctrl+F3'],
  ])('%s → %s', (shortcut, shown) => {
    expect(displayShortcut(shortcut)).toBe(shown);
  });
});
