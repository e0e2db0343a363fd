import { afterEach, describe, expect, it, vi } from 'vitest';
import { deferred } from '../lib/testDeferred';
import type { SettingsPatch } from '../store';
import { settingsOnlyStore } from './testStore';

/** A settings slice whose saves wait until the test lets each one finish. */
function heldSaves() {
  const saves: { patch: SettingsPatch; done: ReturnType<typeof deferred<void>> }[] = [];
  const store = settingsOnlyStore((patch) => {
    const done = deferred<void>();
    saves.push({ patch, done });
    return done.promise;
  });
  const settled = async (count: number) => {
    await vi.waitFor(() => expect(saves.length).toBe(count));
  };
  return { store, saves, settled, state: () => store.getState() };
}

afterEach(() => vi.useRealTimers());

describe('settings changes', () => {
  it('a save that finishes after a newer change of its field never puts the older value back', async () => {
    const { saves, settled, state } = heldSaves();
    state().changeSettings({ editorFontSize: 26, leftHidden: true });
    await settled(1);
    state().changeSettings({ editorFontSize: 27 }, 300);
    expect(state().settings.editorFontSize).toBe(27);

    saves[0].done.resolve();
    const flushed = state().flushSettings();
    await settled(2);
    // the untouched field of the older save stays, the zoomed one keeps its newest step
    expect(state().settings).toMatchObject({ editorFontSize: 27, leftHidden: true });
    saves[1].done.resolve();
    await flushed;
    expect(state().settings).toMatchObject({ editorFontSize: 27, leftHidden: true });
    expect(saves.map((s) => s.patch)).toEqual([{ editorFontSize: 26, leftHidden: true }, { editorFontSize: 27 }]);
  });

  it('updateSettings shows its value only once saved, unless the field changed meanwhile', async () => {
    const { saves, settled, state } = heldSaves();
    const first = state().updateSettings({ inputHeight: 300, topHidden: true });
    await settled(1);
    expect(state().settings.topHidden).toBe(false);
    state().changeSettings({ inputHeight: 320 }, 400);
    saves[0].done.resolve();
    await first;
    expect(state().settings).toMatchObject({ inputHeight: 320, topHidden: true });
  });

  it('writes only the last of quick successive changes, the delay after it, and an explicit save drops it', async () => {
    vi.useFakeTimers();
    const written: SettingsPatch[] = [];
    const store = settingsOnlyStore(async (patch) => void written.push(patch));
    const state = () => store.getState();
    state().changeSettings({ inputHeight: 250 }, 400);
    vi.advanceTimersByTime(300);
    state().changeSettings({ inputHeight: 300 }, 400);
    vi.advanceTimersByTime(399);
    expect(written).toEqual([]);
    vi.advanceTimersByTime(1);
    await vi.waitFor(() => expect(written).toEqual([{ inputHeight: 300 }]));

    // a reset saved meanwhile wins over a dragged height not yet written
    state().changeSettings({ inputHeight: 280 }, 400);
    await state().updateSettings({ inputHeight: 200 });
    vi.advanceTimersByTime(1000);
    await state().flushSettings();
    expect(written.map((p) => p.inputHeight)).toEqual([300, 200]);
    expect(state().settings.inputHeight).toBe(200);
  });
});
