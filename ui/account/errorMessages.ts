// How the login and profile dialogs and the WeChat flow word a failure.
import { AccountHttpError, AccountNetworkError, WechatLoginRequestError, messageOf } from './errors';
import { USERNAME_RULE_MESSAGES } from './username';

export const TOKEN_SAVE_FAILED = '登录状态保存失败，请重试';

const httpOf = (error: unknown) => (error instanceof AccountHttpError ? error : null);

export function smsLoginErrorMessage(error: unknown): string {
  const http = httpOf(error);
  const status = http?.status;
  const code = http?.code;
  if (status === 429) return '操作过于频繁，请稍后再试';
  if (status === 503 || status === 404) return '短信登录暂不可用，请稍后重试';
  if (status !== undefined && status >= 500) return '登录服务暂不可用，请稍后重试';
  if (code === 'invalid_phone') return '请输入正确的中国大陆手机号';
  if (code === 'invalid_code' || code === 'sms_code_invalid') return '验证码错误或已过期，请重新获取';
  if (code === 'sms_send_failed') return '验证码未发送成功，请稍后重试';
  if (messageOf(error) === TOKEN_SAVE_FAILED) return TOKEN_SAVE_FAILED;
  return '操作失败，请检查网络后重试';
}

const NOT_UPGRADED = '当前账号服务尚未升级，暂时无法修改用户名，请稍后重试';
const SESSION_EXPIRED = '登录状态已失效，请重新登录';
const RATE_LIMITED = '用户名更新过于频繁，请稍后再试';
const UNAVAILABLE = '账号服务暂时不可用，请稍后重试';
const OFFLINE = '网络连接失败，请检查网络后重试';
const NAME_REFUSED = '用户名不符合要求，请检查后重试';
const SAVE_FAILED = '用户名保存失败，请稍后重试';

export const DISPLAY_NAME_NOT_SIGNED_IN = '请先登录后再修改用户名';
export const DISPLAY_NAME_CONTEXT_CHANGED = '登录状态已改变，请重新修改用户名';
export const DISPLAY_NAME_BUSY = '用户名正在更新，请稍候';
export const DISPLAY_NAME_BAD_ANSWER = '账号信息更新异常，请稍后重试';

const KNOWN_DISPLAY_NAME_MESSAGES = new Set<string>([
  ...USERNAME_RULE_MESSAGES,
  NOT_UPGRADED,
  SESSION_EXPIRED,
  RATE_LIMITED,
  UNAVAILABLE,
  OFFLINE,
  NAME_REFUSED,
  SAVE_FAILED,
  DISPLAY_NAME_NOT_SIGNED_IN,
  DISPLAY_NAME_CONTEXT_CHANGED,
  DISPLAY_NAME_BUSY,
  DISPLAY_NAME_BAD_ANSWER,
]);

const CODE_MESSAGES: ReadonlyArray<[readonly string[], string]> = [
  [['not_found', 'route_not_found', 'endpoint_not_found'], NOT_UPGRADED],
  [['unauthorized', 'forbidden', 'invalid_token', 'token_expired', 'session_expired'], SESSION_EXPIRED],
  [['rate_limited', 'too_many_requests', 'profile_update_rate_limited'], RATE_LIMITED],
  [
    ['internal_error', 'internal_server_error', 'account_unconfigured', 'service_unavailable', 'bad_gateway', 'gateway_timeout'],
    UNAVAILABLE,
  ],
];

function normalisedCode(raw: string): string {
  return raw.trim().toLowerCase().replace(/[\s-]+/g, '_');
}

function displayNameMessage(error: unknown): string {
  if (error instanceof AccountNetworkError) return OFFLINE;
  const text = messageOf(error).trim();
  const http = httpOf(error);
  if (http) {
    const { status } = http;
    if (status === 401 || status === 403) return SESSION_EXPIRED;
    if (status === 404) return NOT_UPGRADED;
    if (status === 429) return RATE_LIMITED;
    if (status >= 500) return UNAVAILABLE;
    if (status === 400 || status === 422) return USERNAME_RULE_MESSAGES.includes(text) ? text : NAME_REFUSED;
  }
  if (KNOWN_DISPLAY_NAME_MESSAGES.has(text)) return text;
  const code = normalisedCode(http?.code || text);
  return CODE_MESSAGES.find(([codes]) => codes.includes(code))?.[1] ?? SAVE_FAILED;
}

/** The profile dialog's wording; mapping a mapped error again changes nothing. */
export function displayNameError(error: unknown): Error {
  return new Error(displayNameMessage(error));
}

const WECHAT_MESSAGES: Record<string, [string, boolean]> = {
  wechat_login_expired: ['二维码已过期，请刷新后重试', false],
  wechat_login_rate_limited: ['操作过于频繁，正在稍后重试', true],
  wechat_login_busy: ['微信登录人数较多，请稍后重试', false],
};

export function wechatLoginError(error: unknown): WechatLoginRequestError {
  // Already worded: mapping it again must not change whether it may be retried.
  if (error instanceof WechatLoginRequestError) return error;
  const message = messageOf(error);
  const known = Object.hasOwn(WECHAT_MESSAGES, message) ? WECHAT_MESSAGES[message] : undefined;
  if (known) return new WechatLoginRequestError(known[0], known[1]);
  const http = httpOf(error);
  if (http) return new WechatLoginRequestError(message, http.status === 429 || http.status >= 500);
  return new WechatLoginRequestError(message || '微信登录失败，请重试', true);
}
