import { describe, expect, it } from 'vitest';
import { httpStatusMessage } from './statusMessages';

describe('httpStatusMessage', () => {
  it.each([
    [401, '请求失败（HTTP 401）：API Key 无效或已过期'],
    [403, '请求失败（HTTP 403）：AI 服务拒绝访问，请检查 API 权限'],
    [429, '请求失败（HTTP 429）：请求过于频繁，请稍后重试'],
    [500, '请求失败（HTTP 500）：AI 服务暂时不可用，请稍后重试'],
    [503, '请求失败（HTTP 503）：AI 服务暂时不可用，请稍后重试'],
    [404, '请求失败（HTTP 404）：请检查 AI 服务配置'],
    [301, '请求失败（HTTP 301）：请检查 AI 服务配置'],
    [400, '请求失败（HTTP 400）：请检查 AI 服务配置'],
  ])('%i → %s', (status, message) => {
    expect(httpStatusMessage(status)).toBe(message);
  });
});
