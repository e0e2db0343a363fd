import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { INITIAL_FOCUS_ATTR } from './focus';
import type { Rect } from './geometry';
import { Modal, type ModalProps } from './Modal';

afterEach(cleanup);

function press(key: string, init: KeyboardEventInit = {}) {
  fireEvent.keyDown(document.activeElement ?? document.body, { key, ...init });
}

function NestedModals() {
  const [lower, setLower] = useState(false);
  const [upper, setUpper] = useState(false);
  return (
    <>
      <button onClick={() => setLower(true)}>打开设置</button>
      <Modal open={lower} title="设置" onClose={() => setLower(false)}>
        <button onClick={() => setUpper(true)}>打开确认</button>
        <Modal open={upper} title="详情" onClose={() => setUpper(false)}>
          <input aria-label="名称" />
        </Modal>
      </Modal>
    </>
  );
}

describe('Modal stacking and focus', () => {
  it('Escape closes only the upper of two modals, and the focus walks back out', () => {
    render(<NestedModals />);
    const opener = screen.getByText('打开设置');
    opener.focus();
    fireEvent.click(opener);
    const inner = screen.getByText('打开确认');
    inner.focus();
    fireEvent.click(inner);
    expect(screen.getAllByRole('dialog')).toHaveLength(2);

    press('Escape');
    expect(screen.getAllByRole('dialog')).toHaveLength(1);
    expect(screen.getByRole('dialog', { name: '设置' })).toBeTruthy();
    expect(document.activeElement).toBe(inner);

    press('Escape');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.activeElement).toBe(opener);
  });

  it('a press on the upper backdrop closes only the upper modal', () => {
    render(<NestedModals />);
    fireEvent.click(screen.getByText('打开设置'));
    fireEvent.click(screen.getByText('打开确认'));
    const upperBackdrop = screen.getByRole('dialog', { name: '详情' }).parentElement!;
    fireEvent.pointerDown(upperBackdrop);
    expect(screen.getAllByRole('dialog')).toHaveLength(1);
    expect(screen.getByRole('dialog', { name: '设置' })).toBeTruthy();
  });

  it.each<[string, Partial<ModalProps>, string]>([
    ['the first focusable element', {}, '关闭'],
    ['a requested index', { initialFocusIndex: 2 }, 'B'],
    ['the marked element over a requested index', { initialFocusIndex: 2 }, 'marked'],
  ])('on opening focuses %s', (name, props, expected) => {
    render(
      <Modal title="T" onClose={() => {}} {...props}>
        <button>A</button>
        <button>B</button>
        {name.includes('marked') && <input aria-label="marked" {...{ [INITIAL_FOCUS_ATTR]: '' }} />}
      </Modal>,
    );
    const active = document.activeElement as HTMLElement;
    expect(active.getAttribute('aria-label') ?? active.textContent).toBe(expected);
  });

  it('returns the focus to the fallback when the opener is gone', () => {
    const fallback = document.createElement('button');
    document.body.append(fallback);
    function Harness({ open, showOpener }: { open: boolean; showOpener: boolean }) {
      return (
        <>
          {showOpener && <button>打开</button>}
          <Modal open={open} title="T" onClose={() => {}} returnFocusFallback={() => fallback} />
        </>
      );
    }
    const view = render(<Harness open={false} showOpener />);
    screen.getByText('打开').focus();
    view.rerender(<Harness open showOpener />);
    view.rerender(<Harness open showOpener={false} />);
    view.rerender(<Harness open={false} showOpener={false} />);
    expect(document.activeElement).toBe(fallback);
    fallback.remove();
  });

  it('reopening focuses the control used last when asked to remember it', () => {
    const view = render(
      <Modal open title="T" onClose={() => {}} rememberFocus>
        <button>A</button>
        <button>B</button>
      </Modal>,
    );
    screen.getByText('B').focus();
    view.rerender(
      <Modal open={false} title="T" onClose={() => {}} rememberFocus>
        <button>A</button>
        <button>B</button>
      </Modal>,
    );
    view.rerender(
      <Modal open title="T" onClose={() => {}} rememberFocus>
        <button>A</button>
        <button>B</button>
      </Modal>,
    );
    expect(document.activeElement).toBe(screen.getByText('B'));
  });

  it('Tab and Shift+Tab stay within the modal, skipping disabled controls', () => {
    render(
      <>
        <button>outside</button>
        <Modal title="T" onClose={() => {}}>
          <input aria-label="first" />
          <button disabled>off</button>
          <button>last</button>
        </Modal>
      </>,
    );
    const close = screen.getByRole('button', { name: '关闭' });
    expect(document.activeElement).toBe(close);
    press('Tab', { shiftKey: true });
    expect(document.activeElement).toBe(screen.getByText('last'));
    press('Tab');
    expect(document.activeElement).toBe(close);
    press('Tab');
    expect(document.activeElement).toBe(screen.getByLabelText('first'));
    press('Tab');
    expect(document.activeElement).toBe(screen.getByText('last'));
  });
});

describe('Modal closing switches', () => {
  it.each<[string, Partial<ModalProps>, { escape: boolean; backdrop: boolean; button: boolean }]>([
    ['by default', {}, { escape: true, backdrop: true, button: true }],
    ['without backdrop closing', { closeOnBackdrop: false }, { escape: true, backdrop: false, button: true }],
    ['without Escape closing', { closeOnEscape: false }, { escape: false, backdrop: true, button: true }],
    ['with closing disabled', { closeDisabled: true }, { escape: false, backdrop: false, button: false }],
  ])('%s', (_name, props, closes) => {
    const onClose = vi.fn();
    render(
      <Modal title="T" onClose={onClose} {...props}>
        <p>正文</p>
      </Modal>,
    );
    const dialog = screen.getByRole('dialog');

    fireEvent.pointerDown(screen.getByText('正文'));
    expect(onClose).not.toHaveBeenCalled();

    press('Escape');
    expect(onClose).toHaveBeenCalledTimes(closes.escape ? 1 : 0);
    onClose.mockClear();

    fireEvent.pointerDown(dialog.parentElement!);
    expect(onClose).toHaveBeenCalledTimes(closes.backdrop ? 1 : 0);
    onClose.mockClear();

    const button = screen.getByRole('button', { name: '关闭' }) as HTMLButtonElement;
    expect(button.disabled).toBe(!closes.button);
  });
});

describe('Modal dragging', () => {
  // jsdom's window is 1024 × 768; the dialog is laid out at (232, 200), 560 wide.
  function renderDraggable(open = true) {
    const view = render(
      <Modal open={open} title="设置" draggable onClose={() => {}} headerActions={<button>最小化</button>}>
        <p>正文</p>
      </Modal>,
    );
    const dialog = screen.getByRole('dialog');
    vi.spyOn(dialog, 'getBoundingClientRect').mockReturnValue(DOMRect.fromRect({ x: 232, y: 200, width: 560, height: 300 }));
    return { view, dialog, header: dialog.querySelector('header')! };
  }

  function drag(from: Element, dx: number, dy: number) {
    fireEvent.pointerDown(from, { button: 0, clientX: 300, clientY: 220 });
    fireEvent.pointerMove(window, { clientX: 300 + dx, clientY: 220 + dy });
    fireEvent.pointerUp(window);
  }

  it.each([
    ['within the window', 100, 50, { left: '100px', top: '50px' }],
    ['far right and down: 48 px stay inside, top 48 px above the bottom', 5000, 5000, { left: '744px', top: '520px' }],
    ['far left and up: 48 px stay inside, top at the window top', -5000, -5000, { left: '-744px', top: '-200px' }],
  ])('by the header %s', (_name, dx, dy, expected) => {
    const { dialog, header } = renderDraggable();
    drag(header, dx, dy);
    expect({ left: dialog.style.left, top: dialog.style.top }).toEqual(expected);
  });

  it('does not start from a header button or on a narrow window, and resets on reopening', () => {
    const { view, dialog, header } = renderDraggable();
    drag(screen.getByText('最小化'), 100, 100);
    expect(dialog.style.left).toBe('0px');

    const width = window.innerWidth;
    window.innerWidth = 767;
    try {
      drag(header, 100, 100);
      expect(dialog.style.left).toBe('0px');
    } finally {
      window.innerWidth = width;
    }

    drag(header, 100, 100);
    expect(dialog.style.left).toBe('100px');
    const modal = (open: boolean) => (
      <Modal open={open} title="设置" draggable onClose={() => {}} headerActions={<button>最小化</button>}>
        <p>正文</p>
      </Modal>
    );
    view.rerender(modal(false));
    view.rerender(modal(true));
    expect(screen.getByRole('dialog').style.left).toBe('0px');
  });
});

describe('Modal with a controlled frame', () => {
  const rect: Rect = { x: 40, y: 30, width: 700, height: 500 };

  function renderFramed(maximized = false) {
    const onProposeRect = vi.fn();
    render(
      <Modal title="AI 润色" draggable onClose={() => {}} frame={{ rect, resizable: true, maximized, onProposeRect }}>
        <p>正文</p>
      </Modal>,
    );
    return onProposeRect;
  }

  it('sits at the rect and proposes moves and resizes without deciding them', () => {
    const onProposeRect = renderFramed();
    const dialog = screen.getByRole('dialog');
    expect([dialog.style.left, dialog.style.top, dialog.style.width, dialog.style.height]).toEqual(['40px', '30px', '700px', '500px']);

    fireEvent.pointerDown(dialog.querySelector('header')!, { button: 0, clientX: 100, clientY: 50 });
    fireEvent.pointerMove(window, { clientX: 5100, clientY: 40 });
    fireEvent.pointerUp(window);
    expect(onProposeRect).toHaveBeenLastCalledWith({ ...rect, x: 5040, y: 20 });

    const grip = screen.getByRole('button', { name: '调整窗口大小' });
    expect(grip.title).toBe('拖动或使用方向键调整窗口大小');
    fireEvent.pointerDown(grip, { button: 0, clientX: 740, clientY: 530 });
    fireEvent.pointerMove(window, { clientX: 700, clientY: 560 });
    fireEvent.pointerUp(window);
    expect(onProposeRect).toHaveBeenLastCalledWith({ ...rect, width: 660, height: 530 });

    fireEvent.keyDown(grip, { key: 'ArrowRight' });
    expect(onProposeRect).toHaveBeenLastCalledWith({ ...rect, width: 716 });
    fireEvent.keyDown(grip, { key: 'ArrowUp' });
    expect(onProposeRect).toHaveBeenLastCalledWith({ ...rect, height: 484 });
  });

  it('while maximised has no grip and does not move', () => {
    const onProposeRect = renderFramed(true);
    expect(screen.queryByRole('button', { name: '调整窗口大小' })).toBeNull();
    fireEvent.pointerDown(screen.getByRole('dialog').querySelector('header')!, { button: 0, clientX: 100, clientY: 50 });
    fireEvent.pointerMove(window, { clientX: 300, clientY: 80 });
    fireEvent.pointerUp(window);
    expect(onProposeRect).not.toHaveBeenCalled();
  });
});

describe('Modal fade-out', () => {
  it('drops the dialog role at once and the element after the fade', async () => {
    vi.useFakeTimers();
    try {
      const view = render(<Modal open title="T" onClose={() => {}} />);
      view.rerender(<Modal open={false} title="T" onClose={() => {}} />);
      expect(screen.queryByRole('dialog')).toBeNull();
      expect(document.querySelector('.dialog-backdrop.is-closing')).not.toBeNull();
      await act(() => vi.advanceTimersByTimeAsync(150));
      expect(document.querySelector('.dialog-backdrop')).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('Modal nested in a closing modal', () => {
  it('closes with it instead of staying open in its fading copy', () => {
    const outer = (open: boolean) => (
      <Modal open={open} title="设置" onClose={() => {}}>
        <Modal open title="详情" onClose={() => {}} />
      </Modal>
    );
    const view = render(outer(true));
    expect(screen.getAllByRole('dialog')).toHaveLength(2);
    view.rerender(outer(false));
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
