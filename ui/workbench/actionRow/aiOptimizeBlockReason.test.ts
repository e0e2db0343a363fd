import { describe, expect, it } from 'vitest';
import { aiOptimizeBlockReason } from './aiOptimizeBlockReason';

describe('aiOptimizeBlockReason', () => {
  it.each([
    [false, false, '请先在设置中配置并测试 API Key'],
    [false, true, '请先在设置中配置并测试 API Key'],
    [true, false, '输入内容为空'],
    [true, true, null],
  ])('verified=%s input=%s → %s', (verified, input, reason) => {
    expect(aiOptimizeBlockReason(verified, input)).toBe(reason);
  });
});
