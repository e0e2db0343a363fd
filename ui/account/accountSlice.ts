// Who is signed in: the start-up check, sign-in and sign-out as ordered account
// operations together with the switch of the corpus database, and the profile.
// A newer account operation makes every older one give up at its next step.
import type { StateCreator } from 'zustand';
import { invokeNative, isDesktop } from '../platform';
import type { WorkbenchHooks } from '../workbench/featureHooks';
import type { WorkbenchKernel } from '../workbench/kernel';
import type { WorkbenchState, WorkbenchStore } from '../workbench/workbenchStore';
import { provideAccountToken } from './accountHttp';
import * as client from './accountClient';
import { switchAccountDatabase, type SwitchContext } from './accountSwitch';
import { AccountHttpError, messageOf } from './errors';
import {
  DISPLAY_NAME_BAD_ANSWER,
  DISPLAY_NAME_BUSY,
  DISPLAY_NAME_CONTEXT_CHANGED,
  DISPLAY_NAME_NOT_SIGNED_IN,
  TOKEN_SAVE_FAILED,
} from './errorMessages';
import { OPERATION_SUPERSEDED, recoveryStatusOf, superseded, tagRecovery } from './recovery';
import { createTokenStore, type TokenStore } from './tokenStore';
import type { AccountSession, AccountUser, WechatQrStatus, WechatQrTicket } from './types';

export type AccountStatus = 'loading' | 'anonymous' | 'authed';

export const STORAGE_UNREADABLE = '登录状态暂无法读取，点击重试';
export const STORAGE_UNVERIFIED = '暂无法验证登录状态，点击重试';
export const STORAGE_NOT_UPDATED = '登录状态暂无法更新，点击重试';
export const SIGN_OUT_FAILED = '退出失败，登录状态仍保留，请重试';
/** How long a verified SMS sign-in whose token could not be saved may be repeated without the service. */
export const SMS_REUSE_MS = 300_000;

export interface AccountSlice {
  accountUser: AccountUser | null;
  accountStatus: AccountStatus;
  accountStorageError: string | null;
  accountDisplayNameUpdating: boolean;
  /** The last cloud version this device has; every sign-in and sign-out starts it over. */
  syncVer: number;

  initAccount(): Promise<void>;
  accountSendSms(phone: string): Promise<void>;
  accountLoginSms(phone: string, code: string): Promise<void>;
  accountCancelSmsLogin(): void;
  accountSendCode(email: string): Promise<void>;
  accountLoginCode(email: string, code: string): Promise<void>;
  accountLoginPassword(email: string, password: string): Promise<void>;
  accountRegister(email: string, code: string, password: string): Promise<void>;
  accountResetPassword(email: string, code: string, password: string): Promise<void>;
  accountChangePassword(oldPassword: string, newPassword: string): Promise<void>;
  accountUpdateDisplayName(name: string): Promise<void>;
  accountWechatQrInit(): Promise<WechatQrTicket>;
  accountWechatQrStatus(pollToken: string): Promise<WechatQrStatus>;
  accountWechatQrAcknowledge(pollToken: string): Promise<void>;
  accountLoginWechat(accessToken: string, signal: AbortSignal): Promise<void>;
  accountLogout(): Promise<void>;
}

export interface AccountOptions {
  tokens?: TokenStore;
  /** Starts a cloud pull after a sign-in; sync plugs in here. */
  startCloudPull?: () => void;
}

interface SmsReuse {
  phone: string;
  code: string;
  session: AccountSession;
  expiresAt: number;
}

interface AccountSnapshot {
  accountUser: AccountUser | null;
  accountStatus: AccountStatus;
  syncVer: number;
  token: string | null;
}

function defaultTokenStore(): TokenStore {
  return createTokenStore({
    native: isDesktop() ? invokeNative : null,
    preferences: () => {
      try {
        return globalThis.localStorage ?? null;
      } catch {
        return null;
      }
    },
  });
}

export function createAccountSlice(
  kernel: WorkbenchKernel,
  options: AccountOptions = {},
): StateCreator<WorkbenchState, [], [], AccountSlice> {
  return (set, get) => {
    const tokens = options.tokens ?? defaultTokenStore();
    const startCloudPull = options.startCloudPull ?? (() => undefined);
    provideAccountToken(() => tokens.current());

    let operationCounter = 0;
    let displayNameCounter = 0;
    let smsReuse: SmsReuse | null = null;
    let smsTimer: ReturnType<typeof setTimeout> | null = null;

    const isCurrent = (operation: number) => operationCounter === operation;
    const switchContext: SwitchContext = {
      kernel,
      get,
      set,
      isOperationCurrent: isCurrent,
    };
    const switchTo = (accountId: string | null, operation: number, signal?: AbortSignal) =>
      switchAccountDatabase(switchContext, accountId, operation, signal);

    function dropSmsReuse(only?: SmsReuse) {
      if (only && smsReuse !== only) return;
      if (smsTimer !== null) clearTimeout(smsTimer);
      smsTimer = null;
      smsReuse = null;
    }

    function keepSmsReuse(record: SmsReuse) {
      dropSmsReuse();
      smsReuse = record;
      smsTimer = setTimeout(() => dropSmsReuse(record), Math.max(0, record.expiresAt - Date.now()));
    }

    function beginAccountOperation(): number {
      dropSmsReuse();
      displayNameCounter += 1;
      set({ accountDisplayNameUpdating: false });
      return ++operationCounter;
    }

    function takeSnapshot(): AccountSnapshot {
      const { accountUser, accountStatus, syncVer } = get();
      return { accountUser, accountStatus, syncVer, token: tokens.current() };
    }

    function restoreAccountSnapshot(snapshot: AccountSnapshot) {
      try {
        tokens.setLocal(snapshot.token);
      } catch {
        // The stored token was never replaced; the fields still go back.
      }
      const { accountUser, accountStatus, syncVer } = snapshot;
      set({ accountUser, accountStatus, syncVer });
    }

    function enterUnrecoverable() {
      try {
        tokens.setLocal(null);
      } catch {
        // Nothing more can be done; the state below says signed out.
      }
      set({ ready: false, accountUser: null, accountStatus: 'loading', syncVer: 0 });
    }

    function applyRecovery(failure: unknown, snapshot: AccountSnapshot) {
      const status = recoveryStatusOf(failure);
      if (status === 'unrecoverable') enterUnrecoverable();
      else if (status === 'restored') restoreAccountSnapshot(snapshot);
    }

    const previousAccount = (snapshot: AccountSnapshot) => snapshot.accountUser?.centralUserId ?? null;

    async function completeSignIn(token: string, user: AccountUser, operation: number, signal?: AbortSignal) {
      const overtaken = () => !isCurrent(operation) || signal?.aborted === true;
      if (overtaken()) throw superseded();
      const snapshot = takeSnapshot();
      set({ accountStatus: 'loading' });
      try {
        await switchTo(user.centralUserId, operation, signal);
        if (overtaken()) throw superseded();
        try {
          await tokens.save(token, () => !overtaken());
        } catch {
          if (!isCurrent(operation)) throw superseded();
          await switchTo(previousAccount(snapshot), operation);
          restoreAccountSnapshot(snapshot);
          throw tagRecovery(new Error(TOKEN_SAVE_FAILED), 'restored');
        }
        if (overtaken()) throw superseded();
        set({ accountUser: user, accountStatus: 'authed', accountStorageError: null, syncVer: 0 });
        startCloudPull();
      } catch (failure) {
        applyRecovery(failure, snapshot);
        throw failure;
      }
    }

    async function signInWith(request: () => Promise<AccountSession>) {
      const operation = beginAccountOperation();
      const session = await request();
      await completeSignIn(session.token, session.user, operation);
    }

    return {
      accountUser: null,
      accountStatus: 'loading',
      accountStorageError: null,
      accountDisplayNameUpdating: false,
      syncVer: 0,

      async initAccount() {
        const operation = beginAccountOperation();
        try {
          await tokens.load();
        } catch {
          if (isCurrent(operation)) set({ accountStorageError: STORAGE_UNREADABLE });
          return;
        }
        if (!isCurrent(operation)) return;
        set({ accountStorageError: null });
        const snapshot = takeSnapshot();

        const signOutLocally = async () => {
          try {
            await switchTo(null, operation);
          } catch (failure) {
            applyRecovery(failure, snapshot);
            return;
          }
          if (isCurrent(operation)) set({ accountUser: null, accountStatus: 'anonymous' });
        };

        if (!snapshot.token) return signOutLocally();
        let user: AccountUser;
        try {
          user = await client.fetchAccountMe();
        } catch (failure) {
          if (!isCurrent(operation)) return;
          if (!(failure instanceof AccountHttpError && failure.status === 401)) {
            if (snapshot.accountStatus === 'loading') set({ accountStorageError: STORAGE_UNVERIFIED });
            return;
          }
          try {
            await tokens.save(null, () => isCurrent(operation));
          } catch {
            if (isCurrent(operation)) set({ accountStorageError: STORAGE_NOT_UPDATED });
            return;
          }
          return signOutLocally();
        }
        if (!isCurrent(operation)) return;
        try {
          await switchTo(user.centralUserId, operation);
        } catch (failure) {
          applyRecovery(failure, snapshot);
          return;
        }
        if (!isCurrent(operation)) return;
        set({ accountUser: user, accountStatus: 'authed' });
        startCloudPull();
      },

      async accountSendSms(phone) {
        const operation = operationCounter;
        await client.sendSmsCode(phone.trim());
        if (isCurrent(operation)) dropSmsReuse();
      },

      async accountLoginSms(rawPhone, rawCode) {
        const phone = rawPhone.trim();
        const code = rawCode.trim();
        const reuse =
          smsReuse && smsReuse.phone === phone && smsReuse.code === code && smsReuse.expiresAt > Date.now()
            ? smsReuse
            : null;
        const operation = beginAccountOperation();
        const session = reuse?.session ?? (await client.loginWithSms(phone, code));
        if (!isCurrent(operation)) throw new Error(OPERATION_SUPERSEDED);
        const record = reuse ?? { phone, code, session, expiresAt: Date.now() + SMS_REUSE_MS };
        keepSmsReuse(record);
        try {
          await completeSignIn(session.token, session.user, operation);
          dropSmsReuse(record);
        } catch (failure) {
          if (isCurrent(operation) && messageOf(failure) !== TOKEN_SAVE_FAILED) dropSmsReuse(record);
          throw failure;
        }
      },

      accountCancelSmsLogin() {
        beginAccountOperation();
      },

      accountSendCode: (email) => client.sendEmailCode(email.trim()),
      accountLoginCode: (email, code) => signInWith(() => client.loginWithEmailCode(email.trim(), code.trim())),
      accountLoginPassword: (email, password) =>
        signInWith(() => client.loginWithEmailPassword(email.trim(), password)),
      accountRegister: (email, code, password) =>
        signInWith(() => client.registerWithEmail(email.trim(), code.trim(), password)),
      accountResetPassword: (email, code, password) => client.resetPassword(email.trim(), code.trim(), password),
      accountChangePassword: (oldPassword, newPassword) => client.changePassword(oldPassword, newPassword),

      async accountUpdateDisplayName(name) {
        const state = get();
        const user = state.accountUser;
        if (state.accountStatus !== 'authed' || !user) throw new Error(DISPLAY_NAME_NOT_SIGNED_IN);
        if (state.accountDisplayNameUpdating) throw new Error(DISPLAY_NAME_BUSY);
        const operation = operationCounter;
        const change = ++displayNameCounter;
        set({ accountDisplayNameUpdating: true });
        try {
          const answer = await client.postDisplayName(name);
          const now = get();
          if (
            displayNameCounter !== change ||
            !isCurrent(operation) ||
            now.accountStatus !== 'authed' ||
            now.accountUser?.id !== user.id
          ) {
            throw new Error(DISPLAY_NAME_CONTEXT_CHANGED);
          }
          if (answer.id !== user.id || answer.centralUserId !== user.centralUserId || answer.email !== user.email) {
            throw new Error(DISPLAY_NAME_BAD_ANSWER);
          }
          set({ accountUser: { ...user, nickname: answer.nickname } });
        } finally {
          if (displayNameCounter === change) set({ accountDisplayNameUpdating: false });
        }
      },

      accountWechatQrInit: () => client.initWechatQr(),
      accountWechatQrStatus: (pollToken) => client.pollWechatQr(pollToken),
      accountWechatQrAcknowledge: (pollToken) => client.acknowledgeWechatQr(pollToken),

      async accountLoginWechat(accessToken, signal) {
        const operation = beginAccountOperation();
        let session: AccountSession;
        try {
          session = await client.exchangeSsoToken(accessToken, signal);
        } catch (failure) {
          if (signal.aborted) return;
          throw failure;
        }
        if (signal.aborted) return;
        await completeSignIn(session.token, session.user, operation, signal);
      },

      async accountLogout() {
        const operation = beginAccountOperation();
        const snapshot = takeSnapshot();
        set({ accountStatus: 'loading' });
        try {
          await switchTo(null, operation);
          if (!isCurrent(operation)) throw superseded();
          await client.logoutRemote();
          try {
            await tokens.save(null, () => isCurrent(operation));
          } catch {
            if (!isCurrent(operation)) throw superseded();
            await switchTo(previousAccount(snapshot), operation);
            restoreAccountSnapshot(snapshot);
            throw tagRecovery(new Error(SIGN_OUT_FAILED), 'restored');
          }
          if (!isCurrent(operation)) throw superseded();
          set({ accountUser: null, accountStatus: 'anonymous', syncVer: 0 });
        } catch (failure) {
          applyRecovery(failure, snapshot);
          throw failure;
        }
      },
    };
  };
}

/**
 * Gives a workbench store its account fields and actions. `register` adds the
 * account's hooks to the store's features (the app passes its registry's).
 */
export function installAccount(
  store: WorkbenchStore,
  options: AccountOptions & { register?: (hooks: Partial<WorkbenchHooks>) => unknown } = {},
): void {
  const slice = createAccountSlice(store.kernel, options)(store.setState, store.getState, store);
  store.setState(slice);
  options.register?.({ isSignedIn: () => store.getState().accountStatus === 'authed' });
}
