// Theme colours and fonts the editor draws with (the app's light scheme).
export const palette = {
  accent: '#10a37f',
  surface: '#f7f7f8',
  softText: '#6b6f76',
  faintText: '#9aa0a6',
  strongBorder: '#d9d9dc',
} as const;

export const SANS_FONT =
  '-apple-system, BlinkMacSystemFont, "Segoe UI", system-ui, "PingFang SC", "Microsoft YaHei", Roboto, sans-serif';
export const MONO_FONT = 'ui-monospace, "SF Mono", "JetBrains Mono", Consolas, monospace';

// CSS custom properties set on the editor from the user's settings.
export const MARKDOWN_COLOR = 'var(--draft-markdown-color)';
export const TEXT_COLOR = 'var(--draft-text-color)';
export const FONT_SIZE = 'var(--draft-font-size)';
