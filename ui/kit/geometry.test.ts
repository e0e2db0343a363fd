import { describe, expect, it } from 'vitest';
import { clampDragPosition, placeAtPoint, placeUnder, resizeByArrowKey } from './geometry';

const viewport = { width: 1000, height: 700 };

describe('clampDragPosition', () => {
  // A 400-pixel-wide dialog in a 1000 × 700 window.
  it.each([
    ['inside the window', { x: 300, y: 200 }, { x: 300, y: 200 }],
    ['past the right edge keeps 48 px inside', { x: 990, y: 200 }, { x: 952, y: 200 }],
    ['past the left edge keeps 48 px inside', { x: -500, y: 200 }, { x: -352, y: 200 }],
    ['above the window stops at its top', { x: 300, y: -30 }, { x: 300, y: 0 }],
    ['below the window stops 48 px above its bottom', { x: 300, y: 900 }, { x: 300, y: 652 }],
    ['exactly at the limits stays', { x: -352, y: 652 }, { x: -352, y: 652 }],
  ])('%s', (_name, position, expected) => {
    expect(clampDragPosition(position, 400, viewport)).toEqual(expected);
  });

  it('keeps a dialog narrower than 48 px wholly inside and a tiny window at its top', () => {
    expect(clampDragPosition({ x: -100, y: 500 }, 30, { width: 300, height: 40 })).toEqual({ x: 0, y: 0 });
    expect(clampDragPosition({ x: 400, y: 0 }, 30, { width: 300, height: 40 })).toEqual({ x: 270, y: 0 });
  });
});

describe('resizeByArrowKey', () => {
  const rect = { x: 10, y: 20, width: 700, height: 500 };
  it.each([
    ['ArrowRight', { width: 716, height: 500 }],
    ['ArrowLeft', { width: 684, height: 500 }],
    ['ArrowDown', { width: 700, height: 516 }],
    ['ArrowUp', { width: 700, height: 484 }],
  ])('%s changes the size by 16 and keeps the position', (key, size) => {
    expect(resizeByArrowKey(rect, key)).toEqual({ x: 10, y: 20, ...size });
  });

  it('ignores other keys', () => {
    expect(resizeByArrowKey(rect, 'Enter')).toBeNull();
  });
});

describe('menu placement', () => {
  const menu = { width: 150, height: 200 };
  it.each([
    ['free space', { x: 100, y: 100 }, { x: 100, y: 100 }],
    ['near the right and bottom edges', { x: 990, y: 690 }, { x: 842, y: 492 }],
    ['at the top-left corner', { x: 2, y: 0 }, { x: 8, y: 8 }],
  ])('at the pointer, %s keeps 8 px from every edge', (_name, point, expected) => {
    expect(placeAtPoint(point, menu, viewport)).toEqual(expected);
  });

  it('under a button, flips above when there is no room below', () => {
    expect(placeUnder({ left: 40, top: 100, bottom: 128 }, menu, viewport)).toEqual({ x: 40, y: 132 });
    expect(placeUnder({ left: 40, top: 600, bottom: 628 }, menu, viewport)).toEqual({ x: 40, y: 396 });
    expect(placeUnder({ left: 950, top: 100, bottom: 128 }, menu, viewport)).toEqual({ x: 842, y: 132 });
  });
});
