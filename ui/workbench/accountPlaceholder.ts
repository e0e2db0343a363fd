// The account fields every store starts with (signed-out, still checking), and
// actions that refuse until the account feature installs its own (installAccount).
import type { AccountSlice } from '../account/accountSlice';
import type { SyncSlice } from '../account/sync/syncSlice';

const notInstalled = async (): Promise<never> => {
  throw new Error('账号功能尚未就绪');
};

export function accountPlaceholder(): AccountSlice {
  return {
    accountUser: null,
    accountStatus: 'loading',
    accountStorageError: null,
    accountDisplayNameUpdating: false,
    syncVer: 0,
    initAccount: notInstalled,
    accountSendSms: notInstalled,
    accountLoginSms: notInstalled,
    accountCancelSmsLogin: () => undefined,
    accountSendCode: notInstalled,
    accountLoginCode: notInstalled,
    accountLoginPassword: notInstalled,
    accountRegister: notInstalled,
    accountResetPassword: notInstalled,
    accountChangePassword: notInstalled,
    accountUpdateDisplayName: notInstalled,
    accountWechatQrInit: notInstalled,
    accountWechatQrStatus: notInstalled,
    accountWechatQrAcknowledge: notInstalled,
    accountLoginWechat: notInstalled,
    accountLogout: notInstalled,
  };
}

/** Sync does nothing until the account feature installs it. */
export function syncPlaceholder(): SyncSlice {
  return {
    syncStatus: 'idle',
    syncCount: null,
    cloudPull: async () => undefined,
    cloudPush: async () => undefined,
    schedulePush: () => undefined,
    setCloudSyncEnabled: notInstalled,
    flushConversationDeletions: async () => undefined,
  };
}
