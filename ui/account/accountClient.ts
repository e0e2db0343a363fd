// Every operation of the account service, with the checks made before sending
// and the checks of what comes back.
import { accountGet, accountPost, hasAccountToken } from './accountHttp';
import { isJsonObject } from './envelope';
import { AccountHttpError, WechatLoginRequestError } from './errors';
import { DISPLAY_NAME_BAD_ANSWER, DISPLAY_NAME_NOT_SIGNED_IN, displayNameError, wechatLoginError } from './errorMessages';
import type { AccountSession, AccountUser, WechatQrStatus, WechatQrTicket } from './types';
import { validateUsername } from './username';

export const PHONE_PATTERN = /^1[3-9]\d{9}$/;
export const SMS_CODE_PATTERN = /^\d{6}$/;
/** The longest lifetime of a QR ticket the client believes. */
const MAX_QR_LIFETIME_MS = 600_000;

const nonEmptyText = (value: unknown): value is string => typeof value === 'string' && value !== '';

function checkPhone(phone: string): void {
  if (!PHONE_PATTERN.test(phone)) throw new AccountHttpError('', 400, 'invalid_phone');
}

const invalidSession = () => new AccountHttpError('', 502, 'invalid_session');

/**
 * A user must name itself and its local database; without them the session
 * would be kept in another account's (or the signed-out) database.
 */
export function isAccountUser(value: unknown): value is AccountUser {
  return isJsonObject(value) && nonEmptyText(value.id) && nonEmptyText(value.centralUserId);
}

function asSession(payload: unknown): AccountSession {
  if (!isJsonObject(payload) || typeof payload.token !== 'string' || payload.token.trim() === '') {
    throw invalidSession();
  }
  if (!isAccountUser(payload.user)) throw invalidSession();
  return { token: payload.token, user: payload.user };
}

export async function sendSmsCode(phone: string): Promise<void> {
  checkPhone(phone);
  const payload = await accountPost('/account/auth/sms/send', { phone });
  if (!isJsonObject(payload) || payload.sent !== true) throw new AccountHttpError('', 502, 'sms_send_failed');
}

export async function loginWithSms(phone: string, code: string): Promise<AccountSession> {
  checkPhone(phone);
  if (!SMS_CODE_PATTERN.test(code)) throw new AccountHttpError('', 400, 'invalid_code');
  const session = asSession(await accountPost('/account/auth/sms/login', { phone, code }));
  if (session.user.phone !== phone) throw invalidSession();
  return session;
}

export async function sendEmailCode(email: string): Promise<void> {
  await accountPost('/account/auth/email/send', { email });
}

export async function loginWithEmailCode(email: string, code: string): Promise<AccountSession> {
  return asSession(await accountPost('/account/auth/email/login', { email, code }));
}

export async function loginWithEmailPassword(email: string, password: string): Promise<AccountSession> {
  return asSession(await accountPost('/account/auth/email/password-login', { email, password }));
}

export async function registerWithEmail(email: string, code: string, password: string): Promise<AccountSession> {
  return asSession(await accountPost('/account/auth/email/register', { email, code, password }));
}

export async function resetPassword(email: string, code: string, password: string): Promise<void> {
  await accountPost('/account/auth/password/reset', { email, code, password });
}

export async function changePassword(oldPassword: string, newPassword: string): Promise<void> {
  await accountPost('/account/auth/password/change', { oldPassword, newPassword }, { auth: true });
}

/** The signed-in user; a rejected token is an `AccountHttpError` with status 401. */
export async function fetchAccountMe(): Promise<AccountUser> {
  if (!hasAccountToken()) throw new Error('未登录');
  const payload = await accountGet('/account/me', '网络异常', true);
  const user = isJsonObject(payload) && 'user' in payload ? payload.user : payload;
  if (!isAccountUser(user)) throw invalidSession();
  return user;
}

export async function postDisplayName(name: string): Promise<AccountUser> {
  try {
    if (!hasAccountToken()) throw new Error(DISPLAY_NAME_NOT_SIGNED_IN);
    const displayName = validateUsername(name);
    const payload = await accountPost('/account/me/display-name', { displayName }, { auth: true });
    if (!isJsonObject(payload) || !isJsonObject(payload.user)) throw new Error(DISPLAY_NAME_BAD_ANSWER);
    return payload.user as AccountUser;
  } catch (failure) {
    throw displayNameError(failure);
  }
}

export async function initWechatQr(now: () => number = Date.now): Promise<WechatQrTicket> {
  let payload: unknown;
  try {
    payload = await accountGet('/account/auth/wechat/qr-init', '网络异常，请稍后再试', false);
  } catch (failure) {
    throw failure instanceof AccountHttpError ? wechatLoginError(failure) : failure;
  }
  if (
    !isJsonObject(payload) ||
    !nonEmptyText(payload.iframeUrl) ||
    !nonEmptyText(payload.pollToken) ||
    typeof payload.expiresAt !== 'number' ||
    !Number.isFinite(payload.expiresAt)
  ) {
    throw new Error('微信登录服务版本过旧，请稍后重试');
  }
  const lifetime = payload.expiresInMs;
  const usesLifetime =
    typeof lifetime === 'number' && Number.isFinite(lifetime) && lifetime > 0 && lifetime <= MAX_QR_LIFETIME_MS;
  return {
    iframeUrl: payload.iframeUrl,
    pollToken: payload.pollToken,
    expiresAt: usesLifetime ? now() + lifetime : payload.expiresAt,
  };
}

export async function pollWechatQr(pollToken: string): Promise<WechatQrStatus> {
  let payload: unknown;
  try {
    payload = await accountPost('/account/auth/wechat/status', { pollToken });
  } catch (failure) {
    throw wechatLoginError(failure);
  }
  if (isJsonObject(payload)) {
    if (payload.status === 'pending') return { status: 'pending' };
    if (payload.status === 'complete' && nonEmptyText(payload.accessToken)) {
      return { status: 'complete', accessToken: payload.accessToken };
    }
  }
  throw new WechatLoginRequestError('微信登录状态异常，请刷新二维码重试', false);
}

export async function acknowledgeWechatQr(pollToken: string): Promise<void> {
  const payload = await accountPost('/account/auth/wechat/status', { pollToken, acknowledge: true });
  if (!isJsonObject(payload) || payload.status !== 'acknowledged') throw new Error('微信登录确认状态异常');
}

export async function exchangeSsoToken(accessToken: string, signal?: AbortSignal): Promise<AccountSession> {
  try {
    return asSession(await accountPost('/account/auth/sso/exchange', { accessToken }, { signal }));
  } catch (failure) {
    throw wechatLoginError(failure);
  }
}

/** Tells the service the session ends; sign-out goes on locally whatever it answers. */
export async function logoutRemote(): Promise<void> {
  try {
    await accountPost('/account/logout', {}, { auth: true });
  } catch {
    // Ignored by design.
  }
}
