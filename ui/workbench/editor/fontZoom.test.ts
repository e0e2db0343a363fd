import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { defaultSettings } from '../../store';
import { settingsOnlyStore } from '../testStore';
import { createFontZoom, storeFontZoomAccess } from './fontZoom';
import { wheelZoomStep } from './hostEvents';

/** The zoom of a host on a real settings slice whose saves are recorded. */
function setup(initial: number) {
  const saved: number[] = [];
  const store = settingsOnlyStore(async (patch) => {
    if (patch.editorFontSize !== undefined) saved.push(patch.editorFontSize);
  });
  store.setState({ settings: { ...defaultSettings(), editorFontSize: initial } });
  const zoom = createFontZoom(storeFontZoomAccess(store));
  return { zoom, saved, size: () => store.getState().settings.editorFontSize };
}

describe('font zoom', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('shows each step at once and saves only the last size, 300 ms after the last step', async () => {
    const host = setup(25);
    host.zoom.zoom(1);
    host.zoom.zoom(1);
    vi.advanceTimersByTime(299);
    host.zoom.zoom(1);
    expect(host.size()).toBe(28);
    await vi.advanceTimersByTimeAsync(299);
    expect(host.saved).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(host.saved).toEqual([28]);
  });

  it.each([
    [64, 1, 64],
    [12, -1, 12],
    [70, -1, 64],
    [13, -1, 12],
  ] as const)('at %i a step of %i gives %i', async (initial, step, expected) => {
    const host = setup(initial);
    host.zoom.zoom(step);
    await vi.runAllTimersAsync();
    expect(host.size()).toBe(expected);
    expect(host.saved).toEqual(expected === initial ? [] : [expected]);
  });

  it('flush saves a pending size at once, and only once', async () => {
    const host = setup(20);
    host.zoom.zoom(-1);
    host.zoom.flush();
    await vi.runAllTimersAsync();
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
