import { describe, expect, it } from 'vitest';
import { findShortcutConflict } from './conflict';

const defaults = [
  { label: '发送', shortcut: 'RightCtrl+Enter' },
  { label: '挂起', shortcut: 'Alt+Enter' },
  { label: '全屏', shortcut: 'F3' },
  { label: '退出全屏', shortcut: 'Escape' },
  { label: 'AI优化', shortcut: 'LeftCtrl+Enter' },
];

describe('findShortcutConflict', () => {
  it.each([
    ['Ctrl+Enter', '发送'], // generic Ctrl overlaps both sides; first row wins
    ['Meta+Enter', '发送'],
    ['Ctrl+Return', '发送'],
    ['LeftCtrl+Enter', 'AI优化'],
    ['RightCtrl+Return', '发送'],
    ['alt+enter', '挂起'],
    ['Alt+Shift+Enter', null],
    ['f3', '全屏'],
    ['Ctrl+F3', null],
    ['Esc', null], // "Esc" is not the key name Escape
    ['Escape', '退出全屏'],
    ['Shift', null],
    ['Ctrl+K', null],
  ])('%s → %s', (candidate, expected) => {
    expect(findShortcutConflict(candidate, defaults)).toBe(expected);
  });

  it('lets left and right Control share a main key', () => {
    expect(findShortcutConflict('LeftCtrl+Enter', [{ label: '发送', shortcut: 'RightCtrl+Enter' }])).toBeNull();
  });

  it('checks only the entries it is given', () => {
    expect(findShortcutConflict('F3', [])).toBeNull();
  });
});
