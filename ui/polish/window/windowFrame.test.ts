import { describe, expect, it } from 'vitest';
import { clampFrameRect, initialFrame, maximiseFrame, proposeFrame, resizeViewport, restoreFrame } from './windowFrame';

const wide = { width: 1280, height: 860 };

describe('the polishing window frame', () => {
  it.each([
    [{ width: 1000, height: 700 }, { x: 40, y: 35, width: 920, height: 630 }],
    [{ width: 1280, height: 860 }, { x: 51.19999999999999, y: 43, width: 1177.6, height: 774 }],
    [{ width: 2400, height: 1400 }, { x: 480, y: 220, width: 1440, height: 960 }],
    [{ width: 600, height: 400 }, { x: 16, y: 16, width: 568, height: 368 }],
  ])('opens centred in %j at %j', (viewport, rect) => {
    const frame = initialFrame(viewport);
    expect(frame.rect.x).toBeCloseTo(rect.x);
    expect(frame.rect).toMatchObject({ y: rect.y, height: rect.height });
    expect(frame.rect.width).toBeCloseTo(rect.width);
    expect(frame.normalRect).toEqual(frame.rect);
  });

  it.each([
    ['beyond the right edge', { x: 900, y: 40, width: 700, height: 500 }, { x: 564, y: 40, width: 700, height: 500 }],
    ['above the top', { x: 100, y: -50, width: 700, height: 500 }, { x: 100, y: 16, width: 700, height: 500 }],
    ['smaller than the minimum', { x: 100, y: 100, width: 300, height: 200 }, { x: 100, y: 100, width: 640, height: 420 }],
    ['larger than the room', { x: 0, y: 0, width: 3000, height: 3000 }, { x: 16, y: 16, width: 1248, height: 828 }],
  ])('clamps a rect %s', (_name, rect, clamped) => {
    expect(clampFrameRect(rect, wide)).toEqual(clamped);
  });

  it('centres the rect when the viewport leaves no room', () => {
    expect(clampFrameRect({ x: 5, y: 5, width: 100, height: 100 }, { width: 20, height: 500 })).toEqual({
      x: 10,
      y: 40,
      width: 0,
      height: 420,
    });
  });

  it('maximises, ignores proposals meanwhile, and restores to the old rect clamped to a new viewport', () => {
    const start = proposeFrame(initialFrame(wide), { x: 600, y: 300, width: 660, height: 500 }, wide);
    expect(start.rect).toEqual({ x: 600, y: 300, width: 660, height: 500 });
    const maximised = maximiseFrame(start, wide);
    expect(maximised.rect).toEqual({ x: 16, y: 16, width: 1248, height: 828 });
    expect(proposeFrame(maximised, { x: 0, y: 0, width: 700, height: 500 }, wide)).toBe(maximised);

    const smaller = { width: 1000, height: 700 };
    const resized = resizeViewport(maximised, smaller);
    expect(resized.rect).toEqual({ x: 16, y: 16, width: 968, height: 668 });
    expect(restoreFrame(resized, smaller)).toEqual({
      rect: { x: 324, y: 184, width: 660, height: 500 },
      normalRect: { x: 324, y: 184, width: 660, height: 500 },
      maximized: false,
    });
  });
});
