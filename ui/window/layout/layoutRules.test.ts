import { describe, expect, it } from 'vitest';
import {
  clampInputHeight,
  draggedInputHeight,
  dragWidth,
  editorBoxHeight,
  releasedWidths,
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

  it('shows the right column as stored, a drag winning', () => {
    expect(shownRightWidth(60)).toBe(60);
    expect(shownRightWidth(24, 30)).toBe(30);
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
