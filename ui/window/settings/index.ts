export { SettingsDialog } from './SettingsDialog';
export { SETTINGS_SECTIONS, type SettingsSection, type SettingsSectionKey } from './sections';
export { SettingsGroup, SettingsRow } from './SettingsGroup';
export { Switch } from './Switch';
export { ColourChoice } from './ColourChoice';
export { contrastMark, luminance, toHexColour } from './contrastMark';
