import { useEffect, useRef, type ReactNode } from 'react';
import { focusableWithin, focusElement } from '../../kit';
import { isComposingKey } from '../../lib';
import { isDialogOpen } from '../../workbench/shortcuts';

interface DrawerProps {
  side: 'left' | 'right';
  label: string;
  open: boolean;
  onClose(): void;
  children: ReactNode;
}

/**
 * While a drawer is open the rest of the layout is inert (neither tabbable nor
 * read out) and the focus starts inside the panel; closing gives the focus
 * back to what had it, unless the user has put it somewhere else meanwhile.
 */
function useDrawerFocus(open: boolean, drawer: React.RefObject<HTMLDivElement | null>) {
  useEffect(() => {
    const root = drawer.current;
    if (!open || !root) return;
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const behind = Array.from(root.parentElement?.children ?? []).filter(
      (el): el is HTMLElement => el instanceof HTMLElement && el !== root && !el.inert,
    );
    for (const el of behind) el.inert = true;
    const panel = root.querySelector<HTMLElement>('.drawer-panel');
    if (panel) focusElement(focusableWithin(panel)[0] ?? panel, true);
    return () => {
      for (const el of behind) el.inert = false;
      const active = document.activeElement;
      if (active === null || active === document.body || root.contains(active)) focusElement(opener, true);
    };
  }, [open, drawer]);
}

/**
 * A panel sliding in from the window's edge over a dimmed backdrop. It stays
 * mounted while closed, so its column keeps listening (a search request opens
 * the conversation column's search box before the drawer has slid in).
 */
export function Drawer({ side, label, open, onClose, children }: DrawerProps) {
  const ref = useRef<HTMLDivElement>(null);
  useDrawerFocus(open, ref);

  useEffect(() => {
    if (!open) return;
    const onKeyDown = (event: KeyboardEvent) => {
      // A dialog above the drawer takes Escape for itself.
      if (event.key !== 'Escape' || event.defaultPrevented || isComposingKey(event) || isDialogOpen()) return;
      event.preventDefault();
      onClose();
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, [open, onClose]);

  return (
    <div ref={ref} className={`drawer drawer-${side}${open ? ' is-open' : ''}`} aria-hidden={!open} inert={!open}>
      <div className="drawer-backdrop" onClick={onClose} />
      <aside className="drawer-panel" aria-label={label} tabIndex={-1}>
        {children}
      </aside>
    </div>
  );
}
