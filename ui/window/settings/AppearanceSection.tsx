import { useId } from 'react';
import { EDITOR_TEXT_COLOR_PRESETS, MARKDOWN_ACCENT_COLOR_PRESETS } from '../../store';
import { useWorkbench } from '../../workbench';
import { ColorChoice } from './ColorChoice';
import { SettingsGroup, SettingsRow } from './SettingsGroup';

const FONT_SIZE_LABEL = '编辑框字体大小（在输入框中按住 Ctrl 键并滚动滚轮，也可以调整字体大小）';

export function AppearanceSection() {
  const textColor = useWorkbench((s) => s.settings.editorTextColor);
  const markdownColor = useWorkbench((s) => s.settings.markdownAccentColor);
  const fontSize = useWorkbench((s) => s.settings.editorFontSize);
  const updateSettings = useWorkbench((s) => s.updateSettings);
  const fontLabelId = useId();

  return (
    <>
      <SettingsGroup title="颜色">
        <SettingsRow label="编辑框字体颜色" stacked>
          <ColorChoice
            label="编辑框字体颜色"
            presets={EDITOR_TEXT_COLOR_PRESETS}
            value={textColor}
            onChange={(color) => void updateSettings({ editorTextColor: color })}
            swatchLabel={(color) => `选择颜色 ${color}`}
            customLabel="自定义字体颜色"
          />
        </SettingsRow>
        <SettingsRow label="Markdown 渲染颜色" stacked>
          <ColorChoice
            label="Markdown 渲染颜色"
            presets={MARKDOWN_ACCENT_COLOR_PRESETS}
            value={markdownColor}
            onChange={(color) => void updateSettings({ markdownAccentColor: color })}
            swatchLabel={(color) => `选择 Markdown 渲染颜色 ${color}`}
            customLabel="自定义 Markdown 渲染颜色"
          />
        </SettingsRow>
      </SettingsGroup>
      <SettingsGroup title="字号">
        <SettingsRow label={FONT_SIZE_LABEL} labelId={fontLabelId} stacked aside={`${fontSize}px`}>
          <input
            type="range"
            min={12}
            max={64}
            step={1}
            value={fontSize}
            aria-labelledby={fontLabelId}
            onChange={(event) => void updateSettings({ editorFontSize: Number(event.target.value) })}
          />
        </SettingsRow>
      </SettingsGroup>
    </>
  );
}
