import { useState } from 'react';
import { restorableDefaults, type AppSettings, type EnterBehavior } from '../../store';
import { useWorkbench } from '../../workbench';
import { Button, ConfirmDialog } from '../../kit';
import { SettingsGroup, SettingsRow } from './SettingsGroup';
import { Switch } from './Switch';

type SwitchSetting =
  | 'startWithOrderedList'
  | 'showFixedPool'
  | 'showAccount'
  | 'showButtonLabels'
  | 'showActionRow'
  | 'bottomPadNewlines';

const SWITCH_ROWS: readonly { setting: SwitchSetting; label: string }[] = [
  { setting: 'startWithOrderedList', label: '编辑框默认预置（1. ）' },
  { setting: 'showFixedPool', label: '显示固定内容' },
  { setting: 'showAccount', label: '显示账号' },
  { setting: 'showButtonLabels', label: '按钮文案显示' },
  { setting: 'showActionRow', label: '显示按钮行' },
  { setting: 'bottomPadNewlines', label: '底部补多行回车' },
];

const ENTER_BEHAVIORS: readonly { value: EnterBehavior; label: string }[] = [
  { value: 'space', label: '空格（空一行 + 序号续号）' },
  { value: 'divider', label: '分隔线（插入 ---）' },
  { value: 'none', label: '无（普通回车）' },
];

const RESET_SCOPE = '分栏显隐、宽度、输入框高度、字体大小、编辑框 / Markdown 渲染颜色与快捷键';

export function LayoutSection() {
  const settings = useWorkbench((s) => s.settings);
  const updateSettings = useWorkbench((s) => s.updateSettings);
  const showToast = useWorkbench((s) => s.showToast);
  const [confirming, setConfirming] = useState(false);

  async function resetLayout() {
    try {
      await updateSettings(restorableDefaults());
      showToast('已恢复默认', 'info');
    } catch {
      // Nothing was stored; the rows keep showing the old values.
    } finally {
      setConfirming(false);
    }
  }

  return (
    <>
      <SettingsGroup
        title="编辑行为"
        footnote="关闭「显示按钮行」后输入区按钮整行隐藏，编辑框向下延伸；发送 / 挂起 / 全屏快捷键仍可用。"
      >
        {SWITCH_ROWS.map(({ setting, label }) => (
          <SettingsRow key={setting} label={label}>
            <Switch
              label={label}
              checked={settings[setting]}
              onChange={(next) => void updateSettings({ [setting]: next } as Partial<AppSettings>)}
            />
          </SettingsRow>
        ))}
        <SettingsRow label="回车键行为">
          <select
            className="field"
            aria-label="回车键行为"
            value={settings.enterBehavior}
            onChange={(event) =>
              void updateSettings({ enterBehavior: event.target.value as EnterBehavior })
            }
          >
            {ENTER_BEHAVIORS.map(({ value, label }) => (
              <option key={value} value={value}>
                {label}
              </option>
            ))}
          </select>
        </SettingsRow>
      </SettingsGroup>
      <SettingsGroup title="布局" footnote={`重置${RESET_SCOPE}为默认值。`}>
        <SettingsRow label="恢复默认布局与快捷键">
          <Button variant="outline" size="sm" onClick={() => setConfirming(true)}>
            恢复默认
          </Button>
        </SettingsRow>
      </SettingsGroup>
      <ConfirmDialog
        open={confirming}
        title="恢复默认"
        message={`本次重置会重置${RESET_SCOPE}为默认值。是否确定重置`}
        confirmLabel="确定重置"
        danger
        onConfirm={() => void resetLayout()}
        onCancel={() => setConfirming(false)}
      />
    </>
  );
}
