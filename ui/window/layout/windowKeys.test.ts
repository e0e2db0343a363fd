import { afterEach, describe, expect, it, vi } from 'vitest';
import { SEARCH_REQUEST_EVENT } from '../../workbench/search';
import { onWindowKeyBubble, onWindowKeyCapture } from './windowKeys';

const SHORTCUTS = {
  sendShortcut: 'RightCtrl+Enter',
  parkShortcut: 'Alt+Enter',
  fullscreenShortcut: 'F3',
  exitFullscreenShortcut: 'Escape',
  aiOptimizeShortcut: 'LeftCtrl+Enter',
};
const RIGHT = new Set(['ControlRight']);
const LEFT = new Set(['ControlLeft']);
const NONE = new Set<string>();

type Mods = { ctrl?: boolean; alt?: boolean; shift?: boolean };

/** A real key-down dispatched at `on`, so target, defaultPrevented and propagation behave as in a page. */
function press(on: Element, key: string, mods: Mods, handler: (event: KeyboardEvent) => void) {
  const event = new KeyboardEvent('keydown', {
    key,
    ctrlKey: !!mods.ctrl,
    altKey: !!mods.alt,
    shiftKey: !!mods.shift,
    bubbles: true,
    cancelable: true,
  });
  let propagated = false;
  const after = () => (propagated = true);
  on.addEventListener('keydown', (e) => handler(e as KeyboardEvent), { once: true });
  document.body.addEventListener('keydown', after, { once: true });
  on.dispatchEvent(event);
  document.body.removeEventListener('keydown', after);
  return { prevented: event.defaultPrevented, propagated };
}

function mount(html: string): HTMLElement {
  document.body.innerHTML = html;
  return document.body.firstElementChild as HTMLElement;
}

afterEach(() => {
  document.body.innerHTML = '';
});

describe('window capture handler', () => {
  it.each([
    ['Control+F without a dialog', 'f', { ctrl: true }, false, false, 'search'],
    ['Control+F over a dialog', 'F', { ctrl: true }, true, false, 'search'],
    ['F3 outside full screen', 'F3', {}, false, false, 'toggle'],
    ['F3 in full screen', 'F3', {}, false, true, 'toggle'],
    ['F3 over a dialog', 'F3', {}, true, false, null],
    ['Escape in full screen', 'Escape', {}, false, true, 'toggle'],
    ['Escape outside full screen', 'Escape', {}, false, false, null],
    ['Escape in full screen over a dialog', 'Escape', {}, true, true, null],
  ] as const)('%s', (_name, key, mods, dialog, fullscreen, outcome) => {
    const el = mount(`<div><button>x</button>${dialog ? '<div role="dialog"></div>' : ''}</div>`).firstElementChild!;
    const toggleFullscreen = vi.fn();
    const requested = vi.fn();
    window.addEventListener(SEARCH_REQUEST_EVENT, requested);
    const result = press(el, key, mods, (e) => onWindowKeyCapture(e, SHORTCUTS, { fullscreen, toggleFullscreen }, NONE));
    window.removeEventListener(SEARCH_REQUEST_EVENT, requested);

    expect(requested).toHaveBeenCalledTimes(outcome === 'search' ? 1 : 0);
    expect(toggleFullscreen).toHaveBeenCalledTimes(outcome === 'toggle' ? 1 : 0);
    // A consumed key goes no further and does nothing else.
    expect(result).toEqual({ prevented: outcome !== null, propagated: outcome === null });
  });
});

describe('window bubble handler', () => {
  const PAGE = `<div>
    <div class="input-area"><div class="cm-editor"><div class="cm-content" contenteditable="true"></div></div></div>
    <input id="search" type="text" />
    <button id="plain">x</button>
  </div>`;

  function target(draft: string, verified = true) {
    return {
      draft,
      activeId: 'c1' as string | null,
      settings: { ...SHORTCUTS, aiKeyVerified: verified },
      sendMessage: vi.fn(async () => {}),
      parkDraft: vi.fn(async () => {}),
      showToast: vi.fn(),
    };
  }

  it.each([
    ['send from a button', '#plain', 'Hello', RIGHT, { ctrl: true }, 'send', true],
    ['send from inside the draft editor', '.cm-content', 'Hello', RIGHT, { ctrl: true }, 'send', true],
    ['park from a button', '#plain', 'Hello', NONE, { alt: true }, 'park', true],
    ['send with a blank draft passes untouched', '#plain', '  \n ', RIGHT, { ctrl: true }, null, false],
    ['send from the search field passes untouched', '#search', 'Hello', RIGHT, { ctrl: true }, null, false],
    ['left Control+Enter does not send', '#plain', 'Hello', LEFT, { ctrl: true }, 'ai', true],
  ] as const)('%s', (_name, selector, draft, held, mods, action, prevented) => {
    mount(PAGE);
    const t = target(draft);
    const start = vi.fn();
    const result = press(document.querySelector(selector)!, 'Enter', mods, (e) => onWindowKeyBubble(e, t, start, held));
    expect(t.sendMessage).toHaveBeenCalledTimes(action === 'send' ? 1 : 0);
    expect(t.parkDraft).toHaveBeenCalledTimes(action === 'park' ? 1 : 0);
    expect(start).toHaveBeenCalledTimes(action === 'ai' ? 1 : 0);
    expect(result.prevented).toBe(prevented);
  });

  it.each([
    ['a blank draft', '\n\n', true, ['输入内容为空，无法 AI优化', 'info']],
    ['an unverified key', 'Hello', false, ['请先在设置中配置并测试 API Key', 'error']],
  ])('AI optimise with %s claims the key and explains', (_name, draft, verified, toast) => {
    mount(PAGE);
    const t = target(draft, verified);
    const start = vi.fn();
    const result = press(document.querySelector('#plain')!, 'Enter', { ctrl: true }, (e) => onWindowKeyBubble(e, t, start, LEFT));
    expect(result.prevented).toBe(true);
    expect(start).not.toHaveBeenCalled();
    expect(t.showToast).toHaveBeenCalledWith(...toast);
  });

  it('does nothing while a dialog is open or after another handler took the key', () => {
    mount(`${PAGE}<div role="alertdialog"></div>`);
    const t = target('Hello');
    press(document.querySelector('#plain')!, 'Enter', { ctrl: true }, (e) => onWindowKeyBubble(e, t, undefined, RIGHT));
    document.querySelector('[role="alertdialog"]')!.remove();
    press(document.querySelector('#plain')!, 'Enter', { ctrl: true }, (e) => {
      e.preventDefault();
      onWindowKeyBubble(e, t, undefined, RIGHT);
    });
    expect(t.sendMessage).not.toHaveBeenCalled();
  });
});
