import { Archive, DatabaseBackup, Keyboard, LayoutPanelLeft, Palette, type LucideIcon } from 'lucide-react';
import type { ComponentType } from 'react';
import { AppearanceSection } from './AppearanceSection';
import { ArchivedSection } from './ArchivedSection';
import { BackupSection } from './backup/BackupSection';
import { LayoutSection } from './LayoutSection';
import { ShortcutsSection } from './ShortcutsSection';

export type SettingsSectionKey = 'appearance' | 'layout' | 'shortcuts' | 'ai' | 'archived' | 'backup';

export interface SettingsSection {
  key: SettingsSectionKey;
  label: string;
  icon: LucideIcon;
  Content: ComponentType;
}

/** The dialog's sections in list order; the AI service page joins them in their places. */
export const SETTINGS_SECTIONS: readonly SettingsSection[] = [
  { key: 'appearance', label: '编辑器外观', icon: Palette, Content: AppearanceSection },
  { key: 'layout', label: '布局', icon: LayoutPanelLeft, Content: LayoutSection },
  { key: 'shortcuts', label: '快捷键', icon: Keyboard, Content: ShortcutsSection },
  { key: 'archived', label: '已归档对话', icon: Archive, Content: ArchivedSection },
  { key: 'backup', label: '数据备份', icon: DatabaseBackup, Content: BackupSection },
];
