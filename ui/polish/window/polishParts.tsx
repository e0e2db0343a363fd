// The pieces of the polishing window: the note about the source conversation,
// the stage view, the background status chip and the replacement question.
import { Loader2 } from 'lucide-react';
import { Button, Modal } from '../../kit';
import type { PromptPolishReplacement, PromptPolishSession } from '../task';

export const clampPercent = (value: number) => Math.max(0, Math.min(100, Math.round(value)));

export function SourceNote({
  deleted,
  draftChanged,
  title,
  canReturn,
  canPolishCurrent,
  onReturn,
  onPolishCurrent,
}: {
  deleted: boolean;
  draftChanged: boolean;
  title: string;
  canReturn: boolean;
  canPolishCurrent: boolean;
  onReturn(): void;
  onPolishCurrent(): void;
}) {
  const text = deleted
    ? '原对话已删除，旧润色结果仍保留，可复制使用或重新润色当前草稿。'
    : draftChanged
      ? `对话“${title}”的草稿已更新，旧润色结果仍保留。为保护新草稿，已暂停发送和挂起；可复制旧结果，或重新润色当前草稿。`
      : `本次 AI 润色来自对话“${title}”，发送或挂起只会提交到原对话。`;
  return (
    <div className="polish-note">
      <p>{text}</p>
      <div className="polish-note-actions">
        {canReturn ? (
          <Button variant="outline" size="sm" onClick={onReturn}>
            返回原对话
          </Button>
        ) : null}
        {canPolishCurrent ? (
          <Button variant="outline" size="sm" onClick={onPolishCurrent}>
            润色当前草稿
          </Button>
        ) : null}
      </div>
    </div>
  );
}

export function ProgressView({ session, onRetry }: { session: PromptPolishSession | null; onRetry(): void }) {
  const percent = clampPercent(session?.progressPercent ?? 0);
  const label = session?.progressLabel ?? '等待开始';
  const error =
    session?.status === 'error'
      ? session.error || 'AI 润色失败，请稍后重试'
      : session?.status === 'cancelled'
        ? '本次润色已取消，请重新润色'
        : null;
  const working = !session || session.status === 'polishing';
  return (
    <div className="polish-progress">
      {working ? <Loader2 className="polish-spinner" aria-hidden="true" /> : null}
      <div className="polish-progress-caption">
        <span>阶段进度</span>
        <span>{percent}%</span>
      </div>
      <div
        className="polish-progress-bar"
        role="progressbar"
        aria-label="AI 润色阶段进度"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent}
        aria-valuetext={`${label}（${percent}%）`}
      >
        <span style={{ width: `${percent}%` }} />
      </div>
      <p className="polish-progress-label">{label}</p>
      {error ? (
        <>
          <p className="polish-error" role="alert">
            {error}
          </p>
          <Button variant="primary" onClick={onRetry}>
            重新润色
          </Button>
        </>
      ) : null}
    </div>
  );
}

/** The small button that stands for the minimised window. */
export function StatusChip({ session, onRestore }: { session: PromptPolishSession; onRestore(): void }) {
  const phase = session.status === 'ready' ? 'ready' : session.status === 'polishing' ? 'processing' : 'failed';
  const percent = clampPercent(session.progressPercent);
  const title = phase === 'ready' ? 'AI润色已完成' : phase === 'failed' ? 'AI润色失败' : `AI润色中 ${percent}%`;
  return (
    <button type="button" className="polish-chip" aria-label="恢复 AI 润色窗口" onClick={onRestore}>
      <span className={`polish-chip-dot polish-chip-${phase}`} aria-hidden="true" />
      <span className="polish-chip-text">
        <strong>{title}</strong>
        <span>点击恢复窗口</span>
      </span>
      {phase === 'processing' ? (
        <span
          className="polish-chip-progress"
          role="progressbar"
          aria-label="AI 润色后台阶段进度"
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={percent}
          aria-valuetext={title}
        />
      ) : null}
    </button>
  );
}

export function ReplacementQuestion({
  question,
  oldTitle,
  newTitle,
  originalSent,
  onKeep,
  onReplace,
  onClose,
}: {
  question: PromptPolishReplacement | null;
  oldTitle: string;
  newTitle: string;
  originalSent: boolean;
  onKeep(): void;
  onReplace(): void;
  onClose(): void;
}) {
  return (
    <Modal
      open={question !== null}
      title="有未采用的润色结果"
      onClose={onClose}
      footer={
        <>
          <Button variant="outline" onClick={onKeep}>
            继续旧结果
          </Button>
          <Button variant="primary" onClick={onReplace}>
            放弃旧结果，润色当前草稿
          </Button>
        </>
      }
    >
      <p>
        {`对话“${oldTitle}”的旧润色结果尚未采用，仍为你保留。 你现在要润色的是“${newTitle}”的当前草稿。 选择重新润色会替换旧结果，不会删除任何会话草稿、已发送消息或挂起内容。`}
      </p>
      {originalSent ? <p>旧任务的原文已发送；继续旧结果可只重试优化内容。重新润色将作为新任务处理。</p> : null}
    </Modal>
  );
}
