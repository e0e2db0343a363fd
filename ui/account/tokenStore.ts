// Where the session token survives a restart: the system's secret store on the
// desktop (through native commands, with a copy in memory), the page's preference
// store in a browser. Every load, write and delete runs on one serial chain.
import { createSerialChain } from '../lib';
import { TOKEN_SAVE_FAILED } from './errorMessages';
import { OPERATION_SUPERSEDED } from './recovery';

export const ACCOUNT_TOKEN_KEY = 'vesko.accountToken';

export interface TokenStoreDeps {
  /** The native command caller on the desktop; null in a browser. */
  native: (<T>(name: string, args?: Record<string, unknown>) => Promise<T>) | null;
  /** The page's preference store; null where the page has none. */
  preferences: () => Storage | null;
}

export interface TokenStore {
  /** Desktop: reads the vault and moves a token left under the preference key into it. */
  load(): Promise<void>;
  /** Writes (or with null deletes) the stored token when `stillCurrent` agrees at its turn. */
  save(token: string | null, stillCurrent?: () => boolean): Promise<void>;
  current(): string | null;
  /** Sets the token at once: the memory copy on the desktop, the preference in a browser. */
  setLocal(token: string | null): void;
}

export function createTokenStore(deps: TokenStoreDeps): TokenStore {
  const queue = createSerialChain();
  let memory: string | null = null;

  const readPreference = (): string | null => {
    try {
      return deps.preferences()?.getItem(ACCOUNT_TOKEN_KEY) || null;
    } catch {
      return null;
    }
  };

  const store: TokenStore = {
    load() {
      const native = deps.native;
      if (!native) return Promise.resolve();
      return queue.run(async () => {
        const prefs = deps.preferences();
        const vaulted = (await native<string | null>('account_token_read')) || null;
        const legacy = prefs?.getItem(ACCOUNT_TOKEN_KEY) || null;
        let found = vaulted;
        if (!vaulted && legacy) {
          await native('account_token_write', { token: legacy });
          found = legacy;
        }
        if (legacy) prefs?.removeItem(ACCOUNT_TOKEN_KEY);
        memory = found;
      });
    },

    save(token, stillCurrent = () => true) {
      return queue.run(async () => {
        if (!stillCurrent()) throw new Error(OPERATION_SUPERSEDED);
        const native = deps.native;
        if (!native) {
          store.setLocal(token);
          return;
        }
        if (token) await native('account_token_write', { token });
        else await native('account_token_delete');
        memory = token;
      });
    },

    current() {
      return deps.native ? memory : readPreference();
    },

    setLocal(token) {
      if (deps.native) {
        memory = token;
        return;
      }
      try {
        const prefs = deps.preferences();
        if (!prefs) throw new Error('no preference store');
        if (token) prefs.setItem(ACCOUNT_TOKEN_KEY, token);
        else prefs.removeItem(ACCOUNT_TOKEN_KEY);
      } catch {
        throw new Error(TOKEN_SAVE_FAILED);
      }
    },
  };
  return store;
}
