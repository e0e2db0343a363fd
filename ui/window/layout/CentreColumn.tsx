import { useRef, type CSSProperties } from 'react';
import { Icon } from '../../kit';
import { FixedSelector, InputArea, useWorkbench } from '../../workbench';
import { ActionRow, AiOptimizeButton } from '../../workbench/actionRow';
import { MessageArea } from '../../workbench/messages';
import { editorBoxHeight } from './layoutRules';
import { useInputHeight } from './useInputHeight';

const saveSettings = (patch: { topHidden: boolean }) =>
  void useWorkbench
    .getState()
    .updateSettings(patch)
    .catch(() => undefined);

/**
 * The message area over the input area (the draft editor in a box of the
 * stored height, then the action row). In full screen only the input area,
 * filling the column; with the message area collapsed the input area fills it too.
 */
export function CentreColumn() {
  const fullscreen = useWorkbench((s) => s.fullscreen);
  const topHidden = useWorkbench((s) => s.settings.topHidden);
  const showActionRow = useWorkbench((s) => s.settings.showActionRow);
  const columnRef = useRef<HTMLElement>(null);
  const { height, limits, onPress, onKey } = useInputHeight(columnRef);
  const fill = fullscreen || topHidden;
  const frameStyle = { '--editor-box-height': `${editorBoxHeight(height, showActionRow)}px` } as CSSProperties;

  return (
    <main className="layout-centre" ref={columnRef}>
      {!fill && (
        <section className="layout-messages" aria-label="消息">
          <MessageArea />
        </section>
      )}
      {!fullscreen && <CollapseTab collapsed={topHidden} />}
      <section className={fill ? 'input-frame input-frame-fill' : 'input-frame'} style={frameStyle}>
        {!fill && (
          <div
            className="input-height-handle"
            title="拖动调整高度"
            role="separator"
            aria-orientation="horizontal"
            aria-label="调整输入区高度"
            aria-valuenow={height}
            aria-valuemin={limits.min}
            aria-valuemax={limits.max}
            tabIndex={0}
            onKeyDown={onKey}
            onPointerDown={(event) => {
              if (event.button !== 0) return;
              event.preventDefault();
              onPress(event);
            }}
          >
            <span className="input-height-bar" />
          </div>
        )}
        <InputArea />
        <ActionRow fixedSelector={<FixedSelector />} aiButton={<AiOptimizeButton />} />
      </section>
    </main>
  );
}

function CollapseTab({ collapsed }: { collapsed: boolean }) {
  const label = collapsed ? '展开消息区' : '收起消息区';
  return (
    <button
      type="button"
      className="collapse-tab"
      aria-label={label}
      title={label}
      onClick={() => saveSettings({ topHidden: !collapsed })}
    >
      <Icon name={collapsed ? 'chevron-down' : 'chevron-up'} />
    </button>
  );
}
