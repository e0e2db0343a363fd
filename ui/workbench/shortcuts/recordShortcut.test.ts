import { describe, expect, it } from 'vitest';
import { parseShortcut } from './parseShortcut';
import { recordShortcut, shortcutRefusal, TYPING_SHORTCUT_REFUSAL } from './recordShortcut';
import { both, left, none, press, right } from './testKeys';

describe('recordShortcut', () => {
  it.each([
    // a lone modifier waits for the main key
    [press('Control', 'ctrl'), left, null],
    [press('Shift', 'shift'), none, null],
    [press('Alt', 'alt'), none, null],
    [press('Meta', 'meta'), none, null],
    [press('CapsLock'), none, null],
    // without modifier only F1–F12
    [press('a'), none, null],
    [press('Enter'), none, null],
    [press('F1'), none, 'F1'],
    [press('F12'), none, 'F12'],
    [press('F13'), none, null],
    // Escape cancels the recorder; "+" cannot be written unambiguously
    [press('Escape', 'ctrl'), left, null],
    [press('+', 'ctrl', 'shift'), left, null],
    // the Control side follows the held keys
    [press('Enter', 'ctrl'), left, 'LeftCtrl+Enter'],
    [press('Enter', 'ctrl'), right, 'RightCtrl+Enter'],
    [press('Enter', 'ctrl'), both, 'Ctrl+Enter'],
    [press('Enter', 'ctrl'), none, 'Ctrl+Enter'],
    // canonical order and key spelling
    [press('K', 'shift', 'alt', 'meta', 'ctrl'), right, 'RightCtrl+Meta+Alt+Shift+K'],
    [press('k', 'alt'), none, 'Alt+K'],
    [press(' ', 'ctrl'), left, 'LeftCtrl+Space'],
    [press('/', 'ctrl'), none, 'Ctrl+/'],
    [press('ArrowUp', 'alt'), none, 'Alt+ArrowUp'],
    [press('F5', 'shift'), none, 'Shift+F5'],
    [press('ArrowUp', 'shift'), none, 'Shift+ArrowUp'],
    [press('K', 'shift', 'ctrl'), left, 'LeftCtrl+Shift+K'],
    [press('Enter', 'shift', 'alt'), none, 'Alt+Shift+Enter'],
    // Shift alone with a key that types would fire while writing capitals or line breaks
    [press('A', 'shift'), none, null],
    [press('Enter', 'shift'), none, null],
    [press(' ', 'shift'), none, null],
    [press('!', 'shift'), none, null],
    [press('ß', 'alt'), none, 'Alt+ß'],
  ] as const)('%j held %o → %s', (event, held, expected) => {
    expect(recordShortcut(event, held)).toBe(expected);
  });

  it.each([
    [press('A', 'shift'), TYPING_SHORTCUT_REFUSAL],
    [press('Enter', 'shift'), TYPING_SHORTCUT_REFUSAL],
    [press('Shift', 'shift'), null],
    [press('F5', 'shift'), null],
    [press('A', 'shift', 'ctrl'), null],
  ] as const)('%j is refused with %s', (event, message) => {
    expect(shortcutRefusal(event)).toBe(message);
  });

  it('writes strings that parse back to the pressed keys', () => {
    const recorded = recordShortcut(press(' ', 'ctrl', 'shift'), right);
    expect(parseShortcut(recorded!)).toEqual({
      ctrl: true,
      ctrlSide: 'right',
      meta: false,
      shift: true,
      alt: false,
      key: 'space',
    });
  });
});
