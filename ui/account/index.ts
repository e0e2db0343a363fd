export * from './types';
export { AccountHttpError, AccountNetworkError, WechatLoginRequestError, messageOf } from './errors';
export { readAccountEnvelope, interpretEnvelope } from './envelope';
export {
  accountPost,
  accountServiceOrigin,
  ACCOUNT_POST_TIMEOUT_MS,
  provideAccountToken,
  type AccountPostOptions,
} from './accountHttp';
export * from './accountClient';
export { validateUsername, USERNAME_RULE_MESSAGES } from './username';
export { smsLoginErrorMessage, displayNameError, wechatLoginError, TOKEN_SAVE_FAILED } from './errorMessages';
export { AccountFooter } from './AccountFooter';
export { installAccount, type AccountSlice, type AccountStatus, type AccountOptions } from './accountSlice';
export { switchAccountDatabase } from './accountSwitch';
export { tagRecovery, recoveryStatusOf, type RecoveryStatus } from './recovery';
export {
  applySyncPayload,
  collectSyncPayload,
  LOCAL_ONLY_SETTINGS_FIELDS,
  SYNC_COLLECTIONS,
  type SyncPayload,
} from './sync';
