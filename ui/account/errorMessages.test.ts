import { describe, expect, it } from 'vitest';
import { AccountHttpError, AccountNetworkError, WechatLoginRequestError } from './errors';
import { displayNameError, smsLoginErrorMessage, wechatLoginError } from './errorMessages';

const http = (status: number, code: string | null, message = code ?? '') => new AccountHttpError(message, status, code);

describe('smsLoginErrorMessage', () => {
  it.each<[string, unknown, string]>([
    ['rate limit', http(429, 'invalid_code'), '操作过于频繁，请稍后再试'],
    ['service off', http(503, null), '短信登录暂不可用，请稍后重试'],
    ['no such route', http(404, null), '短信登录暂不可用，请稍后重试'],
    ['server failure', http(500, 'invalid_phone'), '登录服务暂不可用，请稍后重试'],
    ["the client's own 502 for a failed send", http(502, 'sms_send_failed'), '登录服务暂不可用，请稍后重试'],
    ["the client's own 502 for a bad session", http(502, 'invalid_session'), '登录服务暂不可用，请稍后重试'],
    ['bad phone', http(400, 'invalid_phone'), '请输入正确的中国大陆手机号'],
    ['bad code', http(400, 'invalid_code'), '验证码错误或已过期，请重新获取'],
    ["the service's wrong code", http(401, 'sms_code_invalid'), '验证码错误或已过期，请重新获取'],
    ['codes compare exactly', http(400, 'INVALID_CODE'), '操作失败，请检查网络后重试'],
    ['send failed below 500', http(400, 'sms_send_failed'), '验证码未发送成功，请稍后重试'],
    ['token not saved', new Error('登录状态保存失败，请重试'), '登录状态保存失败，请重试'],
    ['network', new AccountNetworkError(), '操作失败，请检查网络后重试'],
    ['superseded', new Error('账号操作已被更新请求取代'), '操作失败，请检查网络后重试'],
    ['not an error', undefined, '操作失败，请检查网络后重试'],
  ])('%s', (_name, error, message) => {
    expect(smsLoginErrorMessage(error)).toBe(message);
  });
});

describe('displayNameError', () => {
  it.each<[string, unknown, string]>([
    ['network', new AccountNetworkError(), '网络连接失败，请检查网络后重试'],
    ['401', http(401, 'whatever'), '登录状态已失效，请重新登录'],
    ['403', http(403, null), '登录状态已失效，请重新登录'],
    ['404', http(404, null), '当前账号服务尚未升级，暂时无法修改用户名，请稍后重试'],
    ['429', http(429, null), '用户名更新过于频繁，请稍后再试'],
    ['5xx', http(503, 'x'), '账号服务暂时不可用，请稍后重试'],
    ['400 with a rule message', http(400, null, '用户名不能包含控制字符'), '用户名不能包含控制字符'],
    ['422 with another text', http(422, 'name_taken'), '用户名不符合要求，请检查后重试'],
    ['other status, known message', http(409, null, '用户名正在更新，请稍候'), '用户名正在更新，请稍候'],
    ['other status, code normalised', http(409, 'Rate-Limited'), '用户名更新过于频繁，请稍后再试'],
    ['plain error text as code', new Error(' Route  Not-Found '), '当前账号服务尚未升级，暂时无法修改用户名，请稍后重试'],
    ['session code', new Error('token_expired'), '登录状态已失效，请重新登录'],
    ['service code', new Error('account_unconfigured'), '账号服务暂时不可用，请稍后重试'],
    ['local rule message', new Error('用户名不能为空'), '用户名不能为空'],
    ['anything else', new Error('boom'), '用户名保存失败，请稍后重试'],
    ['not an error', null, '用户名保存失败，请稍后重试'],
  ])('%s', (_name, error, message) => {
    const mapped = displayNameError(error);
    expect(mapped.message).toBe(message);
    expect(displayNameError(mapped).message).toBe(message);
  });
});

describe('wechatLoginError', () => {
  it.each<[string, unknown, string, boolean]>([
    ['expired', http(400, 'wechat_login_expired'), '二维码已过期，请刷新后重试', false],
    ['rate limited', http(429, 'wechat_login_rate_limited'), '操作过于频繁，正在稍后重试', true],
    ['busy', http(503, 'wechat_login_busy'), '微信登录人数较多，请稍后重试', false],
    ['other 429', http(429, null, '太快了'), '太快了', true],
    ['other 5xx', http(500, null, '请求失败（500）'), '请求失败（500）', true],
    ['other 4xx', http(400, 'bad_token'), 'bad_token', false],
    ['network', new AccountNetworkError(), '网络异常，请稍后再试', true],
    ['no message', new Error(''), '微信登录失败，请重试', true],
    ['already mapped keeps its flag', new WechatLoginRequestError('微信登录状态异常，请刷新二维码重试', false), '微信登录状态异常，请刷新二维码重试', false],
  ])('%s', (_name, error, message, retryable) => {
    const mapped = wechatLoginError(error);
    expect(mapped).toBeInstanceOf(WechatLoginRequestError);
    expect([mapped.message, mapped.retryable]).toEqual([message, retryable]);
  });
});
