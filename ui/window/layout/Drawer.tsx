import { useEffect, type ReactNode } from 'react';
import { isDialogOpen } from '../../workbench/shortcuts';
import { isComposingKey } from '../../lib';

interface DrawerProps {
  side: 'left' | 'right';
  label: string;
  open: boolean;
  onClose(): void;
  children: ReactNode;
}

/**
 * A panel sliding in from the window's edge over a dimmed backdrop. It stays
 * mounted while closed, so its column keeps listening (a search request opens
 * the conversation column's search box before the drawer has slid in).
 */
export function Drawer({ side, label, open, onClose, children }: DrawerProps) {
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
    <div className={`drawer drawer-${side}${open ? ' is-open' : ''}`} aria-hidden={!open} inert={!open}>
      <div className="drawer-backdrop" onClick={onClose} />
      <aside className="drawer-panel" aria-label={label}>
        {children}
      </aside>
    </div>
  );
}
