import { useLayoutEffect, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { focusElement } from './focus';
import { placeAtPoint, placeUnder } from './geometry';
import './popover.css';
import { isComposingKey } from '../lib';

/**
 * Where a menu opens: at the pointer (over `origin`, the element pressed), or
 * under a button.
 */
export type PopoverAnchor = { x: number; y: number; origin?: Element } | { element: HTMLElement };

export interface PopoverMenuItem {
  key: string;
  label: string;
  onSelect(): void;
  icon?: ReactNode;
  danger?: boolean;
  disabled?: boolean;
}

export interface PopoverMenuProps {
  /** The menu is shown while an anchor is given. */
  anchor: PopoverAnchor | null;
  items: readonly PopoverMenuItem[];
  onClose(): void;
  /** Accessible name of the menu. */
  label?: string;
  /** CSS length, for example "9rem". */
  minWidth?: string;
}

/**
 * A small menu. It closes when an item is chosen, on a press outside it (a
 * press on the button it hangs under is left to that button), on Escape, on
 * a window resize, on any scroll the user makes, and when what it hangs on
 * scrolls away. Another pane scrolling by itself (a history filling in below
 * the view) leaves it open: it would vanish under the pointer for no reason.
 */
export function PopoverMenu({ anchor, items, onClose, label, minWidth }: PopoverMenuProps) {
  if (!anchor) return null;
  return (
    <OpenMenu anchor={anchor} items={items} onClose={onClose} label={label} minWidth={minWidth} />
  );
}

function OpenMenu({ anchor, items, onClose, label, minWidth }: PopoverMenuProps & { anchor: PopoverAnchor }) {
  const menuRef = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<{ x: number; y: number } | null>(null);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  const anchorElement = 'element' in anchor ? anchor.element : null;
  const heldBy = anchorElement ?? ('origin' in anchor ? anchor.origin ?? null : null);

  useLayoutEffect(() => {
    const menu = menuRef.current;
    if (!menu) return;
    const size = { width: menu.offsetWidth, height: menu.offsetHeight };
    const viewport = { width: window.innerWidth, height: window.innerHeight };
    setPlace(
      'element' in anchor
        ? placeUnder(anchor.element.getBoundingClientRect(), size, viewport)
        : placeAtPoint(anchor, size, viewport),
    );
  }, [anchor]);

  useLayoutEffect(() => {
    const menu = menuRef.current;
    if (!menu) return;
    const active = document.activeElement;
    const previous = active instanceof HTMLElement && active !== document.body ? active : null;
    focusElement(enabledItems(menu)[0], true);

    const close = () => closeRef.current();
    const onPress = (event: Event) => {
      const target = event.target as Node;
      if (menu.contains(target) || anchorElement?.contains(target)) return;
      close();
    };
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key !== 'Escape' || isComposingKey(event)) return;
      // The menu sits above any dialog, so its Escape goes no further.
      event.preventDefault();
      event.stopPropagation();
      close();
    };
    const onScroll = (event: Event) => {
      const target = event.target;
      // A pane that does not hold the anchor moves nothing the menu hangs on.
      if (heldBy?.isConnected && target instanceof Node && target !== document && !target.contains(heldBy)) return;
      close();
    };
    const onUserScroll = (event: Event) => {
      if (!menu.contains(event.target as Node)) close();
    };
    const passive = { capture: true, passive: true };
    document.addEventListener('pointerdown', onPress, true);
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('resize', close);
    document.addEventListener('scroll', onScroll, true);
    document.addEventListener('wheel', onUserScroll, passive);
    document.addEventListener('touchmove', onUserScroll, passive);
    return () => {
      document.removeEventListener('pointerdown', onPress, true);
      window.removeEventListener('keydown', onKey, true);
      window.removeEventListener('resize', close);
      document.removeEventListener('scroll', onScroll, true);
      document.removeEventListener('wheel', onUserScroll, passive);
      document.removeEventListener('touchmove', onUserScroll, passive);
      const focusWasInMenu = menu.contains(document.activeElement) || document.activeElement === document.body;
      if (focusWasInMenu) focusElement(previous, true);
    };
  }, [anchorElement, heldBy]);

  function onKeyDown(event: KeyboardEvent<HTMLDivElement>) {
    const menu = menuRef.current;
    if (!menu) return;
    if (event.key === 'Tab') {
      onClose();
      return;
    }
    const list = enabledItems(menu);
    const at = list.indexOf(document.activeElement as HTMLElement);
    const next =
      event.key === 'ArrowDown'
        ? (at + 1) % list.length
        : event.key === 'ArrowUp'
          ? (at - 1 + list.length) % list.length
          : event.key === 'Home'
            ? 0
            : event.key === 'End'
              ? list.length - 1
              : null;
    if (next === null || list.length === 0) return;
    event.preventDefault();
    focusElement(list[next], true);
  }

  return createPortal(
    <div
      ref={menuRef}
      role="menu"
      aria-label={label}
      className="popover-menu"
      style={{
        left: place?.x ?? 0,
        top: place?.y ?? 0,
        minWidth,
        visibility: place ? undefined : 'hidden',
      }}
      onKeyDown={onKeyDown}
      onContextMenu={(event) => event.preventDefault()}
    >
      {items.map((item) => (
        <button
          key={item.key}
          type="button"
          role="menuitem"
          tabIndex={-1}
          disabled={item.disabled}
          className={item.danger ? 'popover-item popover-item-danger' : 'popover-item'}
          onClick={() => {
            onClose();
            item.onSelect();
          }}
        >
          {item.icon}
          <span>{item.label}</span>
        </button>
      ))}
    </div>,
    document.body,
  );
}

function enabledItems(menu: HTMLElement): HTMLElement[] {
  return Array.from(menu.querySelectorAll<HTMLElement>('[role="menuitem"]:not([disabled])'));
}
