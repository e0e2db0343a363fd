import { afterEach, describe, expect, it } from 'vitest';
import { BRIDGE_GLOBAL, classifyPlatform, currentPlatform, invokeNative, isDesktop, mirrorEnabled } from '.';

describe('classifyPlatform', () => {
  it.each([
    [false, undefined, 'web'],
    [false, 'android', 'web'],
    [true, undefined, 'desktop'],
    [true, 'macos', 'desktop'],
    [true, 'android', 'mobile'],
    [true, 'ios', 'mobile'],
  ] as const)('bridge %s, os %s → %s', (present, os, expected) => {
    expect(classifyPlatform(present, os)).toBe(expected);
  });
});

describe('the bridge', () => {
  const scope = globalThis as Record<string, unknown>;
  afterEach(() => {
    delete scope[BRIDGE_GLOBAL];
  });

  it('is absent in a plain browser', () => {
    expect(currentPlatform()).toBe('web');
    expect(isDesktop()).toBe(false);
    expect(mirrorEnabled()).toBe(false);
  });

  it('passes name, arguments and options through and returns the answer', async () => {
    const calls: unknown[] = [];
    scope[BRIDGE_GLOBAL] = {
      invoke: async (...args: unknown[]) => {
        calls.push(args);
        return 'ok';
      },
    };
    expect(currentPlatform()).toBe('desktop');
    await expect(invokeNative('x', { a: 1 }, { o: true })).resolves.toBe('ok');
    await invokeNative('y');
    expect(calls).toEqual([
      ['x', { a: 1 }, { o: true }],
      ['y', {}, undefined],
    ]);
  });

  it('rejects with the error text as a plain string', async () => {
    scope[BRIDGE_GLOBAL] = {
      invoke: async () => {
        throw new Error('account_storage_unavailable');
      },
    };
    await expect(invokeNative('account_token_read')).rejects.toBe('account_storage_unavailable');
  });
});
