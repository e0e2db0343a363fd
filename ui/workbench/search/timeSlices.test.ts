import { describe, expect, it } from 'vitest';
import { createSlicer, runInSlices } from './timeSlices';

// Work of `steps` safe points, each taking `cost` ms on a fake clock.
function fakeWork(clock: { now: number }, steps: number, cost: number) {
  return (function* () {
    for (let step = 0; step < steps; step += 1) {
      clock.now += cost;
      yield;
    }
    return 'finished';
  })();
}

describe('runInSlices', () => {
  it('lets the page go first each time a slice has used its time, and returns the result', async () => {
    const clock = { now: 0 };
    let pauses = 0;
    const slicer = createSlicer(async () => void (pauses += 1), 8, () => clock.now);
    const work = fakeWork(clock, 20, 2);
    await expect(runInSlices(work, slicer)).resolves.toBe('finished');
    // 40 ms of work in slices of 8 ms.
    expect(pauses).toBe(5);
  });

  it('stops at the next pause once cancelled and gives no result', async () => {
    const clock = { now: 0 };
    const cancel = new AbortController();
    const slicer = createSlicer(async () => cancel.abort(), 8, () => clock.now);
    const work = fakeWork(clock, 100, 2);
    await expect(runInSlices(work, slicer, cancel.signal)).resolves.toBeUndefined();
    // One slice of work ran, not the 200 ms of the whole.
    expect(clock.now).toBe(8);
  });

  it('hands over the progress so far before each pause', async () => {
    const clock = { now: 0 };
    const work = (function* () {
      for (let step = 1; step <= 10; step += 1) {
        clock.now += 4;
        yield step;
      }
      return 'finished';
    })();
    const seen: number[] = [];
    const slicer = createSlicer(async () => undefined, 8, () => clock.now);
    await expect(runInSlices(work, slicer, undefined, (step) => seen.push(step))).resolves.toBe('finished');
    expect(seen).toEqual([2, 4, 6, 8, 10]);
  });
});
