export { SettingsDialog } from './SettingsDialog';
export { SETTINGS_SECTIONS, type SettingsSection, type SettingsSectionKey } from './sections';
export { SettingsGroup, SettingsRow } from './SettingsGroup';
export { Switch } from './Switch';
export { ColorChoice } from './ColorChoice';
export { contrastMark, luminance, toHexColor } from './contrastMark';
