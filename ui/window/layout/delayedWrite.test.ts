import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createDelayedWrite } from './delayedWrite';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('createDelayedWrite', () => {
  it('writes only the last of quick successive values, 400 ms after it', () => {
    const write = vi.fn();
    const writer = createDelayedWrite(400, write);
    writer.schedule(250);
    vi.advanceTimersByTime(300);
    writer.schedule(300);
    vi.advanceTimersByTime(399);
    expect(write).not.toHaveBeenCalled();
    expect(writer.isPending()).toBe(true);
    vi.advanceTimersByTime(1);
    expect(write.mock.calls).toEqual([[300]]);
    expect(writer.isPending()).toBe(false);
  });

  it('cancel drops the pending value', () => {
    const write = vi.fn();
    const writer = createDelayedWrite(400, write);
    writer.schedule(250);
    writer.cancel();
    vi.advanceTimersByTime(1000);
    expect(write).not.toHaveBeenCalled();
  });
});
