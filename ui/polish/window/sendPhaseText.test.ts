import { describe, expect, it } from 'vitest';
import { sendPhaseText } from './sendPhaseText';

describe('sendPhaseText', () => {
  it.each([
    ['original-sent', true, false, '原文已发送', '原文已发送'],
    ['sending-polished', true, false, '发送优化内容中…', '原文已发送；发送优化内容中…'],
    ['sending-original', true, false, '发送原文中…', '发送原文中…'],
    ['idle', true, false, '发送原文中…', '发送原文中…'],
    ['original-sent', false, true, '重试发送优化内容', '原文已发送；可重试优化内容，不会重复发送原文。'],
    ['original-sent', false, false, '重试发送优化内容', '原文已发送；将只发送优化内容，不会重复发送原文。'],
    ['completed', false, false, '已发送', '原文与优化内容已发送'],
    ['idle', false, false, '发送', ''],
  ] as const)('%s, sending %s, error %s → %s / %s', (phase, sending, error, button, status) => {
    expect(sendPhaseText(phase, sending, error)).toEqual({ button, status });
  });
});
