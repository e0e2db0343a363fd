import { useRef, useState, type KeyboardEvent } from 'react';
import { defaultSettings, type SettingsPatch } from '../../store';
import { useWorkbench } from '../../workbench';
import {
  SHORTCUT_ROWS,
  displayShortcut,
  findShortcutConflict,
  recordShortcut,
  shortcutRefusal,
  type ShortcutRow,
  type ShortcutSetting,
} from '../../workbench/shortcuts';
import { Button } from '../../kit';
import { SettingsGroup, SettingsRow } from './SettingsGroup';

const FOOTNOTE =
  '点击输入框后按下组合键即可录制（F1–F12 可单键）；左 / 右 Ctrl 可分别录制为独立快捷键（泛型 Ctrl 与 Cmd 互相通用、匹配任一侧）；「退出全屏」默认 Esc（仅全屏态生效），全屏键在全屏态按下亦可退出。录制时按 Esc 取消。';

export function ShortcutsSection() {
  const [recording, setRecording] = useState<ShortcutSetting | null>(null);
  return (
    <SettingsGroup title="快捷键" footnote={FOOTNOTE}>
      {SHORTCUT_ROWS.map((row) => (
        <RecorderRow
          key={row.setting}
          row={row}
          recording={recording === row.setting}
          onRecording={(on) => setRecording((current) => (on ? row.setting : current === row.setting ? null : current))}
        />
      ))}
    </SettingsGroup>
  );
}

function RecorderRow({
  row,
  recording,
  onRecording,
}: {
  row: ShortcutRow;
  recording: boolean;
  onRecording(on: boolean): void;
}) {
  const current = useWorkbench((s) => s.settings[row.setting]);
  const field = useRef<HTMLInputElement>(null);
  const fallback = defaultSettings()[row.setting];

  /** Stores `shortcut` unless another row's shortcut would fire on the same press. */
  function save(shortcut: string): boolean {
    const { settings, updateSettings, showToast } = useWorkbench.getState();
    const others = SHORTCUT_ROWS.filter((other) => other.setting !== row.setting).map((other) => ({
      label: other.label,
      shortcut: settings[other.setting],
    }));
    const conflict = findShortcutConflict(shortcut, others);
    if (conflict !== null) {
      showToast(`快捷键与「${conflict}」冲突`, 'error');
      return false;
    }
    void updateSettings({ [row.setting]: shortcut } as SettingsPatch);
    return true;
  }

  function onKeyDown(event: KeyboardEvent<HTMLInputElement>) {
    if (event.key === 'Tab') return;
    event.preventDefault();
    event.stopPropagation();
    if (event.key === 'Escape') {
      field.current?.blur();
      return;
    }
    const refusal = shortcutRefusal(event.nativeEvent);
    if (refusal !== null) {
      useWorkbench.getState().showToast(refusal, 'error');
      return;
    }
    const shortcut = recordShortcut(event.nativeEvent);
    if (shortcut !== null && save(shortcut)) field.current?.blur();
  }

  return (
    <SettingsRow label={row.label}>
      <input
        ref={field}
        readOnly
        className="field shortcut-field"
        value={recording ? '按下组合键…' : displayShortcut(current)}
        title="点击录制快捷键"
        aria-label={`录制「${row.label}」快捷键`}
        onFocus={() => onRecording(true)}
        onBlur={() => onRecording(false)}
        onKeyDown={onKeyDown}
      />
      <Button
        variant="outline"
        size="sm"
        title={`恢复默认（${displayShortcut(fallback)}）`}
        onClick={() => save(fallback)}
      >
        恢复默认
      </Button>
    </SettingsRow>
  );
}
