import { useLayoutEffect, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { focusElement } from './focus';
import { placeAtPoint, placeUnder } from './geometry';
import './popover.css';
import { isComposingKey } from '../lib';

/** Where a menu opens: at the pointer, or under a button. */
export type PopoverAnchor = { x: number; y: number } | { element: HTMLElement };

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
 * a window resize and on any scroll.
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
    document.addEventListener('pointerdown', onPress, true);
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('resize', close);
    document.addEventListener('scroll', close, true);
    return () => {
      document.removeEventListener('pointerdown', onPress, true);
      window.removeEventListener('keydown', onKey, true);
      window.removeEventListener('resize', close);
      document.removeEventListener('scroll', close, true);
      const focusWasInMenu = menu.contains(document.activeElement) || document.activeElement === document.body;
      if (focusWasInMenu) focusElement(previous, true);
    };
  }, [anchorElement]);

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
