import { describe, expect, it } from 'vitest';
import { draftShortcutAction, windowCaptureAction } from './dispatch';

const settings = {
  sendShortcut: 'RightCtrl+Enter',
  parkShortcut: 'Alt+Enter',
  fullscreenShortcut: 'F3',
  exitFullscreenShortcut: 'Escape',
  aiOptimizeShortcut: 'LeftCtrl+Enter',
};

const key = (k: string, mods: Partial<Record<'ctrlKey' | 'metaKey' | 'altKey' | 'shiftKey', boolean>> = {}) => ({
  key: k,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  ...mods,
});

describe('windowCaptureAction', () => {
  const normal = { fullscreen: false, dialogOpen: false };
  const full = { fullscreen: true, dialogOpen: false };
  const dialog = { fullscreen: true, dialogOpen: true };

  it.each([
    ['Ctrl+F', key('f', { ctrlKey: true }), normal, 'search'],
    ['Cmd+F over a dialog', key('F', { metaKey: true }), dialog, 'search'],
    ['Ctrl+Shift+F', key('F', { ctrlKey: true, shiftKey: true }), normal, null],
    ['F3 enters', key('F3'), normal, 'toggleFullscreen'],
    ['F3 leaves', key('F3'), full, 'toggleFullscreen'],
    ['F3 over a dialog', key('F3'), dialog, null],
    ['Escape in full screen', key('Escape'), full, 'toggleFullscreen'],
    ['Escape outside full screen', key('Escape'), normal, null],
    ['Escape over a dialog', key('Escape'), dialog, null],
    ['handled already', { ...key('f', { ctrlKey: true }), defaultPrevented: true }, normal, null],
    ['during composition', { ...key('F3'), isComposing: true }, normal, null],
  ] as const)('%s', (_, event, state, action) => {
    expect(windowCaptureAction(event, settings, state, new Set())).toBe(action);
  });
});

describe('draftShortcutAction', () => {
  it.each([
    [key('Enter', { ctrlKey: true }), ['ControlRight'], 'send'],
    [key('Enter', { ctrlKey: true }), ['ControlLeft'], 'aiOptimize'],
    [key('Enter', { ctrlKey: true }), ['ControlLeft', 'ControlRight'], 'send'],
    [key('Enter', { metaKey: true }), [], null],
    [key('Enter', { altKey: true }), [], 'park'],
    [key('Enter'), [], null],
  ] as const)('%j with %j → %s', (event, held, action) => {
    expect(draftShortcutAction(event, settings, new Set(held))).toBe(action);
  });

  it('lets the first row win when two settings match the same press', () => {
    const same = { ...settings, parkShortcut: 'RightCtrl+Enter' };
    expect(draftShortcutAction(key('Enter', { ctrlKey: true }), same, new Set(['ControlRight']))).toBe('send');
  });
});
