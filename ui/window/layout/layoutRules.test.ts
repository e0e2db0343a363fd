import { describe, expect, it } from 'vitest';
import {
  clampInputHeight,
  draggedInputHeight,
  dragWidth,
  editorBoxHeight,
  releasedWidths,
  keyedInputHeight,
  keyedWidth,
  revealColumnChange,
  shownLeftWidth,
  shownRightWidth,
} from './layoutRules';

describe('column widths', () => {
  it.each([
    ['a stored width within the limits', 20, undefined, 20],
    ['a stored width of 50', 50, undefined, 34],
    ['a stored width of 5', 5, undefined, 18],
    ['a dragged width over the stored one', 20, 27.5, 27.5],
  ])('left column: %s', (_name, stored, dragged, shown) => {
    expect(shownLeftWidth(stored, dragged)).toBe(shown);
  });

  it.each([
    ['a stored width within the limits', 24, undefined, 24],
    ['a stored width of 60', 60, undefined, 38],
    ['a stored width of 2', 2, undefined, 16],
    ['a dragged width over the stored one', 24, 30, 30],
  ])('right column: %s', (_name, stored, dragged, shown) => {
    expect(shownRightWidth(stored, dragged)).toBe(shown);
  });

  it.each<['left' | 'right', number, string, number | null]>([
    ['left', 20, 'ArrowRight', 21],
    ['left', 20, 'ArrowLeft', 19],
    ['left', 34, 'ArrowRight', 34],
    ['left', 18, 'ArrowLeft', 18],
    ['right', 24, 'ArrowLeft', 25],
    ['right', 24, 'ArrowRight', 23],
    ['right', 38, 'ArrowLeft', 38],
    ['right', 22.6, 'ArrowLeft', 24],
    ['left', 20, 'ArrowUp', null],
  ])('the %s resizer at %s with %s gives %s', (side, shown, key, width) => {
    expect(keyedWidth(side, shown, key)).toBe(width);
  });

  it.each([
    ['ArrowUp grows it', 200, 'ArrowUp', 210],
    ['ArrowDown shrinks it', 200, 'ArrowDown', 190],
    ['not past the column less 96', 700, 'ArrowUp', 704],
    ['not under 120', 125, 'ArrowDown', 120],
    ['other keys do nothing', 200, 'Enter', null],
  ])('input height key: %s', (_name, shown, key, height) => {
    expect(keyedInputHeight(shown, key, 800)).toBe(height);
  });

  const row = { left: 100, width: 1000 };
  it.each([
    ['left', 326, 22.6],
    ['left', 100, 18],
    ['left', 900, 34],
    ['right', 860, 24],
    // The window's middle would be 50 percent.
    ['right', 600, 38],
    ['right', 1099, 16],
  ] as const)('%s resizer at x = %d gives %d percent', (side, x, width) => {
    expect(dragWidth(side, x, row)).toBeCloseTo(width, 6);
  });

  it.each([
    ['a left drag to 22.6', { left: 22.6 }, { left: 23, right: 24 }],
    ['a right drag to 30.4', { right: 30.4 }, { left: 20, right: 30 }],
    ['no drag', {}, { left: 20, right: 24 }],
  ])('release after %s stores whole percents', (_name, dragged, stored) => {
    expect(releasedWidths({ left: 20, right: 24 }, dragged)).toEqual(stored);
  });
});

describe('input height', () => {
  it.each([
    ['within the limits', 300, 800, 300],
    ['below the minimum', 50, 800, 120],
    ['above the column less 96', 750, 800, 704],
    ['in a column too short for both limits', 300, 150, 120],
  ])('%s', (_name, height, column, shown) => {
    expect(clampInputHeight(height, column)).toBe(shown);
  });

  it.each([
    ['up by 100 px grows it', 200, 500, 400, 300],
    ['far up stops at the column less 96', 200, 500, -2000, 704],
    ['far down stops at 120', 200, 500, 3000, 120],
  ])('dragging %s', (_name, start, startY, y, shown) => {
    expect(draggedInputHeight(start, startY, y, 800)).toBe(shown);
  });

  it('gives the editor the action row’s 44 px when the row is hidden', () => {
    expect(editorBoxHeight(200, true)).toBe(200);
    expect(editorBoxHeight(200, false)).toBe(244);
  });
});

describe('revealing a side column', () => {
  it.each([
    ['narrow', { narrow: true, fullscreen: true, hidden: true }, { openDrawer: true, leaveFullscreen: false, showColumn: false }],
    ['wide in full screen', { narrow: false, fullscreen: true, hidden: false }, { openDrawer: false, leaveFullscreen: true, showColumn: false }],
    ['wide with the column hidden', { narrow: false, fullscreen: false, hidden: true }, { openDrawer: false, leaveFullscreen: false, showColumn: true }],
    ['wide with everything shown', { narrow: false, fullscreen: false, hidden: false }, { openDrawer: false, leaveFullscreen: false, showColumn: false }],
  ])('%s', (_name, state, change) => {
    expect(revealColumnChange(state)).toEqual(change);
  });
});
