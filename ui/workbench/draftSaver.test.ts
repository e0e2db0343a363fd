import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createDraftSaver, DRAFT_SAVE_DELAY_MS } from './draftSaver';

function harness(failIds: string[] = []) {
  const writes: string[] = [];
  let db = 'db-1';
  const saver = createDraftSaver<string>({
    currentTarget: () => ({ db, name: db }),
    nameOf: (name) => name,
    write: async (id, text, target) => {
      await Promise.resolve();
      if (failIds.includes(id)) throw new Error('write failed');
      writes.push(`${target}:${id}=${text}`);
    },
  });
  return { saver, writes, switchTo: (name: string) => (db = name) };
}

describe('draft saver', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('writes only the newest text after 400 ms of quiet', async () => {
    const { saver, writes } = harness();
    saver.schedule('c1', 'a');
    await vi.advanceTimersByTimeAsync(DRAFT_SAVE_DELAY_MS - 1);
    saver.schedule('c1', 'ab');
    await vi.advanceTimersByTimeAsync(DRAFT_SAVE_DELAY_MS - 1);
    expect(writes).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(writes).toEqual(['db-1:c1=ab']);
    expect(saver.pendingIn('db-1').size).toBe(0);
  });

  it('flushes at once into the database noted when the save was scheduled', async () => {
    const { saver, writes, switchTo } = harness();
    saver.schedule('c1', 'text');
    switchTo('db-2');
    await saver.flush();
    expect(writes).toEqual(['db-1:c1=text']);
    await vi.advanceTimersByTimeAsync(DRAFT_SAVE_DELAY_MS);
    expect(writes).toHaveLength(1);
  });

  it('cancel drops the save but keeps the pending mark', async () => {
    const { saver, writes } = harness();
    saver.schedule('c1', 'text');
    saver.cancel();
    await vi.advanceTimersByTimeAsync(DRAFT_SAVE_DELAY_MS);
    await saver.flush();
    expect(writes).toEqual([]);
    expect([...saver.pendingIn('db-1')]).toEqual(['c1']);
    saver.clearPending('db-1', 'c1');
    expect(saver.pendingIn('db-1').size).toBe(0);
  });

  it('clearing keeps the mark of text scheduled again since', () => {
    const { saver } = harness();
    saver.schedule('c1', 'typed after the reset');
    saver.clearPending('db-1', 'c1');
    expect([...saver.pendingIn('db-1')]).toEqual(['c1']);
  });

  it('a failed write keeps its mark, fails the flush and does not stop later writes', async () => {
    const { saver, writes } = harness(['bad']);
    saver.schedule('bad', 'x');
    await expect(saver.flush()).rejects.toThrow('write failed');
    expect([...saver.pendingIn('db-1')]).toEqual(['bad']);
    saver.schedule('good', 'y');
    await saver.flush();
    expect(writes).toEqual(['db-1:good=y']);
  });

  it('a mark stays when a newer save of the same conversation was scheduled while writing', async () => {
    const { saver } = harness();
    saver.schedule('c1', 'first');
    const first = saver.flush();
    saver.schedule('c1', 'second');
    await first;
    expect([...saver.pendingIn('db-1')]).toEqual(['c1']);
  });
});

describe('draft replacement', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('lands after an older save already on the chain, drops the scheduled one and clears the mark', async () => {
    const { saver, writes } = harness();
    saver.schedule('c1', 'old text');
    const older = saver.flush();
    saver.schedule('c1', 'typed meanwhile');
    await saver.replace('c1', '', 'db-1');
    await older;
    await vi.advanceTimersByTimeAsync(DRAFT_SAVE_DELAY_MS);
    expect(writes).toEqual(['db-1:c1=old text', 'db-1:c1=']);
    expect(saver.pendingIn('db-1').size).toBe(0);
  });

  it('leaves the scheduled save of another conversation alone', async () => {
    const { saver, writes } = harness();
    saver.schedule('c2', 'other');
    await saver.replace('c1', 'back-filled', 'db-1');
    await vi.advanceTimersByTimeAsync(DRAFT_SAVE_DELAY_MS);
    expect(writes).toEqual(['db-1:c1=back-filled', 'db-1:c2=other']);
  });
});
