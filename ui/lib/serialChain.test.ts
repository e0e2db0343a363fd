import { describe, expect, it } from 'vitest';
import { createSerialChain } from './serialChain';

describe('createSerialChain', () => {
  it('runs tasks one after another in call order, past failures', async () => {
    const chain = createSerialChain();
    const log: string[] = [];
    const slow = chain.run(async () => {
      await new Promise((r) => setTimeout(r, 20));
      log.push('slow');
      return 1;
    });
    const failing = chain.run(() => {
      log.push('failing');
      throw new Error('boom');
    });
    const fast = chain.run(() => {
      log.push('fast');
      return 3;
    });
    await expect(slow).resolves.toBe(1);
    await expect(failing).rejects.toThrow('boom');
    await expect(fast).resolves.toBe(3);
    expect(log).toEqual(['slow', 'failing', 'fast']);
  });

  it('idle waits for everything queued so far', async () => {
    const chain = createSerialChain();
    let done = false;
    void chain.run(async () => {
      await new Promise((r) => setTimeout(r, 10));
      done = true;
    });
    await chain.idle();
    expect(done).toBe(true);
  });
});
