/** The message shown for a reply whose HTTP status is outside 200 to 299. */
export function httpStatusMessage(status: number): string {
  if (status === 401) return '请求失败（HTTP 401）：API Key 无效或已过期';
  if (status === 403) return '请求失败（HTTP 403）：AI 服务拒绝访问，请检查 API 权限';
  if (status === 429) return '请求失败（HTTP 429）：请求过于频繁，请稍后重试';
  if (status >= 500) return `请求失败（HTTP ${status}）：AI 服务暂时不可用，请稍后重试`;
  return `请求失败（HTTP ${status}）：请检查 AI 服务配置`;
}
