import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Modal } from './Modal';
import { PopoverMenu, type PopoverAnchor } from './PopoverMenu';

afterEach(cleanup);

function renderMenu(anchor: PopoverAnchor = { x: 40, y: 60 }) {
  const onClose = vi.fn();
  const rename = vi.fn();
  const remove = vi.fn();
  const view = render(
    <>
      <p>列表</p>
      <PopoverMenu
        anchor={anchor}
        label="对话操作"
        minWidth="9rem"
        onClose={onClose}
        items={[
          { key: 'rename', label: '重命名', onSelect: rename },
          { key: 'archive', label: '归档', onSelect: () => {}, disabled: true },
          { key: 'delete', label: '删除', onSelect: remove, danger: true },
        ]}
      />
    </>,
  );
  return { onClose, rename, remove, view };
}

describe('PopoverMenu', () => {
  it('shows its items in order, focuses the first and moves with the arrow keys past disabled ones', () => {
    renderMenu();
    const menu = screen.getByRole('menu', { name: '对话操作' });
    expect(menu.style.minWidth).toBe('9rem');
    const items = screen.getAllByRole('menuitem');
    expect(items.map((i) => i.textContent)).toEqual(['重命名', '归档', '删除']);
    expect(items[2].className).toContain('popover-item-danger');
    expect(document.activeElement).toBe(items[0]);
    fireEvent.keyDown(items[0], { key: 'ArrowDown' });
    expect(document.activeElement).toBe(items[2]);
    fireEvent.keyDown(items[2], { key: 'ArrowDown' });
    expect(document.activeElement).toBe(items[0]);
  });

  it('choosing an item closes the menu and runs the item', () => {
    const { onClose, remove, rename } = renderMenu();
    fireEvent.click(screen.getByRole('menuitem', { name: '删除' }));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(remove).toHaveBeenCalledTimes(1);
    expect(rename).not.toHaveBeenCalled();
  });

  it.each([
    ['a press outside', () => fireEvent.pointerDown(screen.getByText('列表'))],
    ['Escape', () => fireEvent.keyDown(document.activeElement!, { key: 'Escape' })],
    ['a window resize', () => fireEvent(window, new Event('resize'))],
    ['a scroll of the page', () => fireEvent.scroll(document)],
    ['a scroll of any box, when the menu was opened over nothing known', () => fireEvent.scroll(screen.getByText('列表'))],
    ['a wheel turn anywhere', () => fireEvent.wheel(screen.getByText('列表'))],
    ['a touch moving anywhere', () => fireEvent.touchMove(screen.getByText('列表'))],
  ])('closes on %s', (_name, act) => {
    const { onClose } = renderMenu();
    act();
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  describe('opened over a row of a list', () => {
    function renderOverRow() {
      const list = document.createElement('div');
      const row = document.createElement('div');
      const otherPane = document.createElement('div');
      list.append(row);
      document.body.append(list, otherPane);
      const rendered = renderMenu({ x: 40, y: 60, origin: row });
      return { ...rendered, list, otherPane, remove: () => [list, otherPane].forEach((e) => e.remove()) };
    }

    it.each([
      ['closes when the list holding the row scrolls', 'list', 1],
      ['stays open when another pane scrolls by itself', 'otherPane', 0],
      ['stays open when its own items scroll', 'menu', 0],
    ] as const)('%s', (_name, scrolled, closes) => {
      const { onClose, list, otherPane, remove } = renderOverRow();
      try {
        const target = { list, otherPane, menu: screen.getByRole('menu') }[scrolled];
        fireEvent.scroll(target);
        expect(onClose).toHaveBeenCalledTimes(closes);
      } finally {
        remove();
      }
    });
  });

  it('stays open on a press inside it or on the button it hangs under', () => {
    const button = document.createElement('button');
    document.body.append(button);
    try {
      const { onClose } = renderMenu({ element: button });
      fireEvent.pointerDown(screen.getByRole('menu'));
      fireEvent.pointerDown(button);
      expect(onClose).not.toHaveBeenCalled();
    } finally {
      button.remove();
    }
  });

  it('over a modal, Escape closes the menu and leaves the modal open', () => {
    const onModalClose = vi.fn();
    const onMenuClose = vi.fn();
    render(
      <Modal title="设置" onClose={onModalClose}>
        <PopoverMenu anchor={{ x: 10, y: 10 }} onClose={onMenuClose} items={[{ key: 'a', label: 'A', onSelect: () => {} }]} />
      </Modal>,
    );
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect(onMenuClose).toHaveBeenCalledTimes(1);
    expect(onModalClose).not.toHaveBeenCalled();
  });

  it('gives the focus back when it closes with the focus inside', () => {
    function Harness({ open }: { open: boolean }) {
      return (
        <>
          <button>更多操作</button>
          <PopoverMenu anchor={open ? { x: 1, y: 1 } : null} onClose={() => {}} items={[{ key: 'a', label: 'A', onSelect: () => {} }]} />
        </>
      );
    }
    const view = render(<Harness open={false} />);
    const more = screen.getByText('更多操作');
    more.focus();
    view.rerender(<Harness open />);
    expect(document.activeElement?.textContent).toBe('A');
    view.rerender(<Harness open={false} />);
    expect(document.activeElement).toBe(more);
  });
});
