export type ShortcutSetting =
  | 'sendShortcut'
  | 'parkShortcut'
  | 'fullscreenShortcut'
  | 'exitFullscreenShortcut'
  | 'aiOptimizeShortcut';

export interface ShortcutRow {
  setting: ShortcutSetting;
  label: string;
}

/** The recorder's rows, also the order in which conflicts are searched. */
export const SHORTCUT_ROWS: readonly ShortcutRow[] = [
  { setting: 'sendShortcut', label: '发送' },
  { setting: 'parkShortcut', label: '挂起' },
  { setting: 'fullscreenShortcut', label: '全屏' },
  { setting: 'exitFullscreenShortcut', label: '退出全屏' },
  { setting: 'aiOptimizeShortcut', label: 'AI优化' },
];
