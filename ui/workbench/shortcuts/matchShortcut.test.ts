import { describe, expect, it } from 'vitest';
import { matchesShortcut } from './matchShortcut';
import { parseShortcut } from './parseShortcut';
import { both, left, none, press, right } from './testKeys';

describe('parseShortcut', () => {
  it.each([
    ['RightCtrl+Enter', { ctrl: true, ctrlSide: 'right', meta: false, shift: false, alt: false, key: 'enter' }],
    [' lctrl + a ', { ctrl: true, ctrlSide: 'left', meta: false, shift: false, alt: false, key: 'a' }],
    ['Command+Option+K', { ctrl: false, ctrlSide: null, meta: true, shift: false, alt: true, key: 'k' }],
    ['Shift', { ctrl: false, ctrlSide: null, meta: false, shift: true, alt: false, key: 'enter' }],
    ['', { ctrl: false, ctrlSide: null, meta: false, shift: false, alt: false, key: 'enter' }],
    ['Ctrl++', { ctrl: true, ctrlSide: null, meta: false, shift: false, alt: false, key: 'enter' }],
    ['a+b+Control', { ctrl: true, ctrlSide: null, meta: false, shift: false, alt: false, key: 'b' }],
  ])('%j', (text, spec) => {
    expect(parseShortcut(text)).toEqual(spec);
  });
});

describe('matchesShortcut', () => {
  it.each([
    // generic Control is Control or Command, either side
    ['Ctrl+Enter', press('Enter', 'ctrl'), left, true],
    ['Ctrl+Enter', press('Enter', 'meta'), none, true],
    ['Meta+Enter', press('Enter', 'ctrl'), right, true],
    ['Ctrl+Enter', press('Enter'), none, false],
    ['Enter', press('Enter', 'ctrl'), left, false],
    // side-specific Control needs that physical key
    ['RightCtrl+Enter', press('Enter', 'ctrl'), left, false],
    ['RightCtrl+Enter', press('Enter', 'ctrl'), right, true],
    ['RightCtrl+Enter', press('Enter', 'ctrl'), both, true],
    ['LeftCtrl+Enter', press('Enter', 'ctrl'), both, true],
    ['LeftCtrl+Enter', press('Enter', 'ctrl'), right, false],
    ['RightCtrl+Enter', press('Enter', 'meta'), none, false],
    ['LeftCtrl+Enter', press('Enter', 'meta'), none, false],
    // a stale held key without Control in the event does not count
    ['LeftCtrl+Enter', press('Enter'), left, false],
    // Shift and Alt must be exactly as asked
    ['Alt+Enter', press('Enter', 'alt'), none, true],
    ['Alt+Enter', press('Enter', 'alt', 'shift'), none, false],
    ['Shift', press('Enter', 'shift'), none, true],
    ['Shift', press('Enter'), none, false],
    // function keys with and without modifiers
    ['F3', press('F3'), none, true],
    ['F3', press('F3', 'ctrl'), left, false],
    ['f3', press('F3'), none, true],
    // Enter and Return are one key; space is the space bar
    ['Ctrl+Return', press('Enter', 'ctrl'), none, true],
    ['Ctrl+Space', press(' ', 'ctrl'), none, true],
    ['Ctrl+Space', press('Enter', 'ctrl'), none, false],
    // letters compare case-insensitively (Shift changes the key name)
    ['Ctrl+Shift+K', press('K', 'ctrl', 'shift'), none, true],
    ['Ctrl+K', press('k', 'ctrl'), none, true],
    ['Escape', press('Escape'), none, true],
    // a key no keyboard produces never matches
    ['Ctrl+NoSuchKey', press('Enter', 'ctrl'), none, false],
  ] as const)('%s on %j held %o → %s', (shortcut, event, held, expected) => {
    expect(matchesShortcut(event, shortcut, held)).toBe(expected);
  });
});
