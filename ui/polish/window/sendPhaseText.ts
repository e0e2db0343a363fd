import type { SendPhase } from '../task';

/** The send button's text and the status line under the result, by send phase. */
export function sendPhaseText(sendPhase: SendPhase, sending: boolean, hasError: boolean): { button: string; status: string } {
  if (sending) {
    if (sendPhase === 'original-sent') return { button: '原文已发送', status: '原文已发送' };
    if (sendPhase === 'sending-polished') return { button: '发送优化内容中…', status: '原文已发送；发送优化内容中…' };
    return { button: '发送原文中…', status: '发送原文中…' };
  }
  if (sendPhase === 'original-sent') {
    return {
      button: '重试发送优化内容',
      status: hasError
        ? '原文已发送；可重试优化内容，不会重复发送原文。'
        : '原文已发送；将只发送优化内容，不会重复发送原文。',
    };
  }
  if (sendPhase === 'completed') return { button: '已发送', status: '原文与优化内容已发送' };
  return { button: '发送', status: '' };
}
