/**
 * Why AI optimise cannot start now, or null when it can. An unverified key
 * outranks missing input, so the user is first sent to the settings.
 */
export function aiOptimizeBlockReason(keyVerified: boolean, hasInput: boolean): string | null {
  if (!keyVerified) return '请先在设置中配置并测试 API Key';
  if (!hasInput) return '输入内容为空';
  return null;
}
