import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createFontZoom } from './fontZoom';
import { wheelZoomStep } from './hostEvents';

function setup(initial: number) {
  let size = initial;
  const saved: number[] = [];
  const zoom = createFontZoom({
    fontSize: () => size,
    showFontSize: (next) => (size = next),
    saveFontSize: (next) => saved.push(next),
  });
  return { zoom, saved, size: () => size };
}

describe('font zoom', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('shows each step at once and saves only the last size, 300 ms after the last step', () => {
    const host = setup(25);
    host.zoom.zoom(1);
    host.zoom.zoom(1);
    vi.advanceTimersByTime(299);
    host.zoom.zoom(1);
    expect(host.size()).toBe(28);
    vi.advanceTimersByTime(299);
    expect(host.saved).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(host.saved).toEqual([28]);
  });

  it.each([
    [64, 1, 64],
    [12, -1, 12],
    [70, -1, 64],
    [13, -1, 12],
  ] as const)('at %i a step of %i gives %i', (initial, step, expected) => {
    const host = setup(initial);
    host.zoom.zoom(step);
    vi.runAllTimers();
    expect(host.size()).toBe(expected);
    expect(host.saved).toEqual(expected === initial ? [] : [expected]);
  });

  it('flush saves a pending size at once, and only once', () => {
    const host = setup(20);
    host.zoom.zoom(-1);
    host.zoom.flush();
    vi.runAllTimers();
    expect(host.saved).toEqual([19]);
  });
});

describe('wheelZoomStep', () => {
  it.each([
    [{ ctrlKey: true, metaKey: false, deltaY: -100 }, 1],
    [{ ctrlKey: true, metaKey: false, deltaY: 100 }, -1],
    [{ ctrlKey: true, metaKey: false, deltaY: 0 }, -1],
    [{ ctrlKey: false, metaKey: true, deltaY: -100 }, null],
    [{ ctrlKey: true, metaKey: true, deltaY: -100 }, null],
    [{ ctrlKey: false, metaKey: false, deltaY: -100 }, null],
  ])('%o → %s', (event, step) => {
    expect(wheelZoomStep(event)).toBe(step);
  });
});
