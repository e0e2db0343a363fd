// The desktop side of the token store with the vault's commands answered from a
// map (the real vault is driven by the desktop end-to-end tests).
import { beforeEach, describe, expect, it } from 'vitest';
import { ACCOUNT_TOKEN_KEY, createTokenStore } from './tokenStore';

let vault: Map<string, string>;
let failing: string | null;
const native = async <T,>(name: string, args: Record<string, unknown> = {}): Promise<T> => {
  if (name === failing) throw 'account_storage_unavailable';
  if (name === 'account_token_read') return (vault.get('session') ?? null) as T;
  if (name === 'account_token_write') vault.set('session', args.token as string);
  if (name === 'account_token_delete') vault.delete('session');
  return null as T;
};
const desktopStore = () => createTokenStore({ native, preferences: () => localStorage });

beforeEach(() => {
  vault = new Map();
  failing = null;
  localStorage.clear();
});

describe('loading on the desktop', () => {
  it.each([
    ['moves a token left under the preference key into the vault', null, 'legacy', 'legacy'],
    ["keeps the vault's token when both hold one", 'vaulted', 'legacy', 'vaulted'],
    ['reads the vault alone', 'vaulted', null, 'vaulted'],
    ['finds nothing', null, null, null],
  ])('%s', async (_name, vaulted, legacy, expected) => {
    if (vaulted) vault.set('session', vaulted);
    if (legacy) localStorage.setItem(ACCOUNT_TOKEN_KEY, legacy);
    const tokens = desktopStore();
    await tokens.load();
    expect([tokens.current(), vault.get('session') ?? null, localStorage.getItem(ACCOUNT_TOKEN_KEY)]).toEqual([
      expected,
      expected,
      null,
    ]);
  });

  it('changes nothing when the vault cannot be read', async () => {
    localStorage.setItem(ACCOUNT_TOKEN_KEY, 'legacy');
    failing = 'account_token_read';
    const tokens = desktopStore();
    await expect(tokens.load()).rejects.toBe('account_storage_unavailable');
    expect([tokens.current(), localStorage.getItem(ACCOUNT_TOKEN_KEY)]).toEqual([null, 'legacy']);
  });
});

describe('saving', () => {
  it('writes and deletes in the order asked, each after the previous one', async () => {
    const tokens = desktopStore();
    const writes = [tokens.save('a'), tokens.save(null), tokens.save('b')];
    await Promise.all(writes);
    expect([tokens.current(), vault.get('session')]).toEqual(['b', 'b']);
  });

  it('refuses a save whose operation was overtaken by the time its turn came', async () => {
    const tokens = desktopStore();
    let current = true;
    const first = tokens.save('a');
    const second = tokens.save('b', () => current);
    current = false;
    await first;
    await expect(second).rejects.toThrow('账号操作已被更新请求取代');
    expect(vault.get('session')).toBe('a');
  });

  it('keeps the memory copy when the vault refuses a write, and the chain goes on', async () => {
    const tokens = desktopStore();
    await tokens.save('a');
    failing = 'account_token_write';
    await expect(tokens.save('b')).rejects.toBe('account_storage_unavailable');
    expect(tokens.current()).toBe('a');
    failing = null;
    await tokens.save(null);
    expect([tokens.current(), vault.has('session')]).toEqual([null, false]);
  });

  it('keeps the token in the preference store in a browser', async () => {
    const tokens = createTokenStore({ native: null, preferences: () => localStorage });
    await tokens.load();
    await tokens.save('web');
    expect([tokens.current(), localStorage.getItem(ACCOUNT_TOKEN_KEY)]).toEqual(['web', 'web']);
    await tokens.save(null);
    expect(tokens.current()).toBeNull();
  });
});
