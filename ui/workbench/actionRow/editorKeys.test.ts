import { describe, expect, it, vi } from 'vitest';
import { handleEditorKey, type EditorKeyTarget } from './editorKeys';

const key = (k: string, mods: { ctrl?: boolean; alt?: boolean; shift?: boolean; meta?: boolean } = {}) => ({
  key: k,
  ctrlKey: !!mods.ctrl,
  altKey: !!mods.alt,
  shiftKey: !!mods.shift,
  metaKey: !!mods.meta,
});

const RIGHT = new Set(['ControlRight']);
const LEFT = new Set(['ControlLeft']);
const NONE = new Set<string>();

function target(overrides: Partial<EditorKeyTarget> & { verified?: boolean } = {}) {
  const { verified = true, ...rest } = overrides;
  return {
    draft: 'Hello',
    activeId: 'c1',
    settings: {
      sendShortcut: 'RightCtrl+Enter',
      parkShortcut: 'Alt+Enter',
      aiOptimizeShortcut: 'LeftCtrl+Enter',
      fullscreenShortcut: 'F3',
      exitFullscreenShortcut: 'Escape',
      aiKeyVerified: verified,
    },
    sendMessage: vi.fn(async () => {}),
    parkDraft: vi.fn(async () => {}),
    showToast: vi.fn(),
    ...rest,
  };
}

describe('handleEditorKey', () => {
  it.each([
    ['right Control + Enter sends', key('Enter', { ctrl: true }), RIGHT, {}, 'send'],
    ['Alt + Enter parks', key('Enter', { alt: true }), NONE, {}, 'park'],
    ['send with a blank draft does nothing', key('Enter', { ctrl: true }), RIGHT, { draft: ' \n\n ' }, null],
    ['send without a conversation does nothing', key('Enter', { ctrl: true }), RIGHT, { activeId: null }, null],
    ['park with a blank draft does nothing', key('Enter', { alt: true }), NONE, { draft: '\n'.repeat(8) }, null],
  ])('%s and counts as handled', (_name, event, held, overrides, called) => {
    const t = target(overrides);
    expect(handleEditorKey(event, t, undefined, held)).toBe(true);
    expect(t.sendMessage).toHaveBeenCalledTimes(called === 'send' ? 1 : 0);
    expect(t.parkDraft).toHaveBeenCalledTimes(called === 'park' ? 1 : 0);
  });

  it.each([
    ['blank draft', { draft: '  ' }, ['输入内容为空，无法 AI优化', 'info'], false],
    ['key not verified', { verified: false }, ['请先在设置中配置并测试 API Key', 'error'], false],
    ['ready to polish', {}, null, true],
  ])('AI-optimise shortcut with %s', (_name, overrides, toast, started) => {
    const t = target(overrides);
    const start = vi.fn();
    expect(handleEditorKey(key('Enter', { ctrl: true }), t, start, LEFT)).toBe(true);
    if (toast) expect(t.showToast).toHaveBeenCalledWith(...toast);
    else expect(t.showToast).not.toHaveBeenCalled();
    expect(start).toHaveBeenCalledTimes(started ? 1 : 0);
    expect(t.sendMessage).not.toHaveBeenCalled();
  });

  it.each([
    ['plain Enter', key('Enter'), NONE],
    ['a letter', key('a'), NONE],
    ['Shift + Enter', key('Enter', { shift: true }), NONE],
    ['Control + Enter with no Control key known held', key('Enter', { ctrl: true }), NONE],
  ])('leaves %s to the editor', (_name, event, held) => {
    const t = target();
    expect(handleEditorKey(event, t, undefined, held)).toBe(false);
    expect(t.sendMessage).not.toHaveBeenCalled();
    expect(t.parkDraft).not.toHaveBeenCalled();
  });

  it('tests send before park when both shortcuts are the same key', () => {
    const t = target({ settings: { ...target().settings, parkShortcut: 'Alt+Enter', sendShortcut: 'Alt+Enter' } });
    handleEditorKey(key('Enter', { alt: true }), t, undefined, NONE);
    expect(t.sendMessage).toHaveBeenCalledTimes(1);
    expect(t.parkDraft).not.toHaveBeenCalled();
  });

  it('swallows a failing action so the key press stays handled', async () => {
    const t = target({ parkDraft: vi.fn(async () => Promise.reject(new Error('当前对话不存在，无法新增挂起'))) });
    expect(handleEditorKey(key('Enter', { alt: true }), t, undefined, NONE)).toBe(true);
    await Promise.resolve();
  });
});
