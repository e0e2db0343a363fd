import { describe, expect, it } from 'vitest';
import {
  BUILTIN_FAVORITES,
  BUILTIN_FIXED_VERSIONS,
  COLOR_LABELS,
  EDITOR_TEXT_COLOR_PRESETS,
  MARKDOWN_ACCENT_COLOR_PRESETS,
  conversationColor,
} from './builtins';
import { defaultSettings } from './settings';

describe('conversationColor', () => {
  it.each([
    ['', 'transparent'],
    ['gray', '#9aa0a6'],
    ['purple', '#8b5cf6'],
    ['teal', 'transparent'],
    [undefined, 'transparent'],
  ])('%j → %s', (key, color) => {
    expect(conversationColor(key)).toBe(color);
  });

  it('offers the swatches in picker order', () => {
    expect(COLOR_LABELS.map((l) => l.key)).toEqual(['', 'gray', 'red', 'orange', 'yellow', 'green', 'blue', 'purple']);
  });
});

it('colour presets include the default editor colours', () => {
  const defaults = defaultSettings();
  expect(EDITOR_TEXT_COLOR_PRESETS).toContain(defaults.editorTextColor);
  expect(MARKDOWN_ACCENT_COLOR_PRESETS).toContain(defaults.markdownAccentColor);
});

describe('built-in texts', () => {
  const fixed = (id: string) => BUILTIN_FIXED_VERSIONS.find((v) => v.id === id)!.content;
  const favorite = (id: string) => BUILTIN_FAVORITES.find((f) => f.id === id)!.content;

  it('keep the blanks, dashes and quotation marks of the originals', () => {
    const saveToken = fixed('builtin-fixed-save-token');
    expect(saveToken).toContain('额度消耗或API 总费用');
    expect(saveToken).toContain('涵盖所有 Agent 的上下文');
    expect(saveToken.split('\n')).toHaveLength(7);
    expect(saveToken.split('\n\n')).toHaveLength(4);
    expect(favorite('builtin-fav-feature')).toContain('每轮只问 1\u20133 个');
    expect(favorite('builtin-fav-handoff')).toContain('\u201c待核实\u201d');
    expect(favorite('builtin-fav-plan')).toContain('「全选 → 复制 → 粘贴 → 发送」');
  });

  it('keep their line structure', () => {
    expect(favorite('builtin-fav-plan').split('\n').map((line) => line === '')).toEqual([
      false, true, false, true, false, false, false, true, false, false,
    ]);
    expect(favorite('builtin-fav-handoff').split('\n')).toHaveLength(17);
    for (const f of BUILTIN_FAVORITES) expect(f.content).not.toMatch(/^\s|\s$|\r| \n/);
  });

  it('build the deploy version from the regular one without a separator', () => {
    expect(fixed('builtin-fixed-deploy')).toBe(`${fixed('builtin-fixed-regular')}完成后，请自行检查与验证，确认无误后直接上线，无需人工复核。`);
  });
});
