// Theme colours and fonts the editor draws with: the app's theme variables,
// with the light scheme's values for pages that do not load the theme.
export const palette = {
  accent: 'var(--accent, #10a37f)',
  surface: 'var(--surface, #f7f7f8)',
  softText: 'var(--text-soft, #6b6f76)',
  faintText: 'var(--text-faint, #9aa0a6)',
  strongBorder: 'var(--border-strong, #d9d9dc)',
} as const;

// The same lists as the theme's --font-sans and --font-mono.
export const SANS_FONT =
  'var(--font-sans, -apple-system, BlinkMacSystemFont, "Segoe UI", system-ui, "PingFang SC", "Microsoft YaHei", "Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Micro Hei", Roboto, sans-serif)';
export const MONO_FONT =
  'var(--font-mono, ui-monospace, "SF Mono", "JetBrains Mono", Consolas, monospace, "Noto Sans Mono CJK SC", "WenQuanYi Micro Hei Mono")';

// CSS custom properties set on the editor from the user's settings.
export const MARKDOWN_COLOR = 'var(--draft-markdown-color)';
export const TEXT_COLOR = 'var(--draft-text-color)';
export const FONT_SIZE = 'var(--draft-font-size)';
