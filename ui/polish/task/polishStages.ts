// The stages a polishing task shows, from the protocol's progress notices.
import type { PolishProgressEvent } from '../protocol';

export interface PolishStage {
  progressPercent: number;
  progressStage: string;
  progressLabel: string;
}

const stage = (progressPercent: number, progressStage: string, progressLabel: string): PolishStage => ({
  progressPercent,
  progressStage,
  progressLabel,
});

export const STAGE_WAITING = stage(0, 'waiting', '等待开始');
export const STAGE_EDITABLE = stage(100, 'editable', '结果可编辑');
export const FAILED_STAGE = { progressStage: 'failed', progressLabel: '润色失败' };
export const CANCELLED_STAGE = { progressStage: 'cancelled', progressLabel: '已取消' };

/** The stage a progress notice moves the task to. */
export function stageForEvent(event: PolishProgressEvent): PolishStage {
  switch (event.type) {
    case 'input-validated':
      return stage(10, 'snapshot-validated', '输入与上下文已校验');
    case 'request-dispatched':
      return event.attempt === 1
        ? stage(20, 'waiting-ai-response', '请求已发出，等待 AI 返回')
        : stage(65, 'waiting-retry-response', '重试请求已发出，等待 AI 返回');
    case 'response-received':
      return event.attempt === 1
        ? stage(55, 'first-response-received', '已收到 AI 完整响应')
        : stage(85, 'retry-response-received', '已收到重试完整响应');
    case 'parse-succeeded':
      return stage(95, 'response-validated', '响应协议校验通过');
  }
}
