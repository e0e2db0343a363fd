import type { ReactNode } from 'react';
import { Icon } from '../../kit';
import { isPolishing } from '../polishSlice';
import { isBlank } from '../send';
import { displayShortcut } from '../shortcuts';
import { useWorkbench } from '../workbenchStore';
import { aiOptimizeBlockReason } from './aiOptimizeBlockReason';
import './actionRow.css';

interface ActionRowProps {
  /** The fixed-content selector, shown first when the fixed pool is switched on. */
  fixedSelector?: ReactNode;
  /** The AI-optimise button (`AiOptimizeButton` or the polishing feature's own), after full screen. */
  aiButton?: ReactNode;
}

const ignore = () => undefined;
const state = () => useWorkbench.getState();

/** The buttons under the draft editor: fixed content, park, full screen, AI optimise, send. */
export function ActionRow({ fixedSelector, aiButton }: ActionRowProps) {
  const showActionRow = useWorkbench((s) => s.settings.showActionRow);
  const showFixedPool = useWorkbench((s) => s.settings.showFixedPool);
  const showLabels = useWorkbench((s) => s.settings.showButtonLabels);
  const canRecord = useWorkbench((s) => s.activeId !== null && !isBlank(s.draft));
  const fullscreen = useWorkbench((s) => s.fullscreen);
  if (!showActionRow) return null;

  return (
    <div className="action-row">
      <div className="action-row-group">
        {showFixedPool && fixedSelector}
        <RowButton
          label="挂起"
          icon={<Icon name="circle-pause" />}
          showLabel={showLabels}
          disabled={!canRecord}
          onClick={() => void state().parkDraft().catch(ignore)}
        />
        <RowButton
          label={fullscreen ? '退出全屏' : '全屏'}
          icon={<Icon name={fullscreen ? 'minimize-2' : 'maximize-2'} />}
          showLabel={showLabels}
          onClick={() => state().toggleFullscreen()}
        />
        {aiButton}
      </div>
      <RowButton
        label="发送"
        icon={<Icon name="send" />}
        showLabel={showLabels}
        filled
        disabled={!canRecord}
        onClick={() => void state().sendMessage().catch(ignore)}
      />
    </div>
  );
}

/**
 * A disabled button receives no clicks, so its wrapper explains it: the
 * tooltip names what blocks it and a click shows that as a toast.
 */
export function AiOptimizeButton() {
  const showLabel = useWorkbench((s) => s.settings.showButtonLabels);
  const shortcut = useWorkbench((s) => displayShortcut(s.settings.aiOptimizeShortcut));
  const verified = useWorkbench((s) => s.settings.aiKeyVerified);
  const hasInput = useWorkbench((s) => !isBlank(s.draft));
  const polishing = useWorkbench(isPolishing);
  const reason = aiOptimizeBlockReason(verified, hasInput);
  const tooltip = polishing ? 'AI优化：正在润色' : reason ? `AI优化（${shortcut}）：${reason}` : `AI优化（${shortcut}）`;

  const onWrapperClick = () => {
    if (polishing || !reason) return;
    state().showToast(reason, reason === '输入内容为空' ? 'info' : 'error');
  };

  return (
    <span className="action-ai-wrapper" title={tooltip} onClick={onWrapperClick}>
      <RowButton
        label={polishing ? '润色中…' : 'AI优化'}
        icon={<Icon name="sparkles" />}
        showLabel={showLabel}
        disabled={polishing || reason !== null}
        onClick={() => void state().startAiOptimize().catch(ignore)}
        title={tooltip}
      />
    </span>
  );
}

interface RowButtonProps {
  label: string;
  icon: ReactNode;
  showLabel: boolean;
  filled?: boolean;
  disabled?: boolean;
  title?: string;
  onClick(): void;
}

function RowButton({ label, icon, showLabel, filled, disabled, title, onClick }: RowButtonProps) {
  const className = `btn ${filled ? 'btn-primary' : 'btn-outline'} action-btn${showLabel ? '' : ' action-btn-icon'}`;
  return (
    <button
      type="button"
      className={className}
      title={title ?? label}
      aria-label={label}
      disabled={disabled}
      onClick={onClick}
    >
      {icon}
      {showLabel && <span>{label}</span>}
    </button>
  );
}
