import {
  createContext,
  useContext,
  useEffect,
  useId,
  useLayoutEffect,
  useRef,
  type CSSProperties,
  type ReactNode,
  type RefObject,
} from 'react';
import { createPortal } from 'react-dom';
import { focusableWithin, focusElement, nextCycleIndex } from './focus';
import { dialogStack } from './layerStack';
import { usePresence } from './usePresence';
import './dialog.css';
import { isComposingKey } from '../lib';

export const DIALOG_FADE_MS = 150;

// A dialog nested in one that closes closes with it, instead of living on in
// the outer one's fading copy.
const EnclosingDialogOpen = createContext(true);

export interface DialogLayerProps {
  open: boolean;
  role: 'dialog' | 'alertdialog';
  labelledBy?: string;
  describedBy?: string;
  className: string;
  style?: CSSProperties;
  dialogRef?: RefObject<HTMLDivElement | null>;
  /** Escape while topmost; absent means Escape does nothing here. */
  onEscape?: () => void;
  /** Enter while topmost, whatever has the focus; absent means Enter is left alone. */
  onEnter?: () => void;
  onBackdropPress?: () => void;
  /** The element to focus on opening; null focuses the dialog itself. */
  initialFocus(dialog: HTMLElement): HTMLElement | null;
  /** Where the focus goes on closing when the element that had it is gone. */
  returnFocusFallback?: () => HTMLElement | null;
  onFocusInside?: (dialog: HTMLElement, target: HTMLElement) => void;
  children: ReactNode;
}

/**
 * The layer under every modal and confirmation: portal, backdrop, fade in and
 * out, the topmost-dialog stack, focus in and back out, and the Escape, Enter
 * and Tab rules.
 */
export function DialogLayer(props: DialogLayerProps) {
  const enclosingOpen = useContext(EnclosingDialogOpen);
  const open = props.open && enclosingOpen;
  const rendered = usePresence(open, DIALOG_FADE_MS);
  const ownRef = useRef<HTMLDivElement>(null);
  const ref = props.dialogRef ?? ownRef;
  const latest = useRef(props);
  latest.current = props;
  // A closing dialog fades out with what it showed last, even when the owner
  // has already dropped the data behind it.
  const shown = useRef(props.children);
  if (open) shown.current = props.children;
  const id = useId();

  const returnTo = useRef<HTMLElement | null>(null);

  useLayoutEffect(() => {
    const dialog = ref.current;
    if (!open || !dialog) return;
    const active = document.activeElement;
    returnTo.current = active instanceof HTMLElement && active !== document.body ? active : null;
    dialogStack.push(id);
    focusElement(latest.current.initialFocus(dialog) ?? dialog, true);

    const onKeyDown = (event: KeyboardEvent) => {
      if (!dialogStack.isTop(id) || event.defaultPrevented || isComposingKey(event)) return;
      const handlers = latest.current;
      if (event.key === 'Escape' && handlers.onEscape) {
        event.preventDefault();
        handlers.onEscape();
      } else if (event.key === 'Enter' && handlers.onEnter && !hasModifier(event)) {
        // Also stops the focused button from acting on the same key.
        event.preventDefault();
        if (!event.repeat) handlers.onEnter();
      } else if (event.key === 'Tab' && !event.altKey && !event.ctrlKey && !event.metaKey) {
        event.preventDefault();
        const items = focusableWithin(dialog);
        const at = items.indexOf(document.activeElement as HTMLElement);
        focusElement(items[nextCycleIndex(at, items.length, event.shiftKey)] ?? dialog);
      }
    };
    document.addEventListener('keydown', onKeyDown);
    return () => {
      document.removeEventListener('keydown', onKeyDown);
      dialogStack.remove(id);
    };
  }, [open, id, ref]);

  // The focus goes back after the commit: React puts the focus back where it
  // was before a commit, which would undo a move made during it.
  useEffect(() => {
    const dialog = ref.current;
    if (!open || !dialog) return;
    return () => {
      const active = document.activeElement;
      // Something outside (say a dialog opened meanwhile) took the focus: leave it there.
      if (active && active !== document.body && !dialog.contains(active)) return;
      const back = returnTo.current;
      if (!focusElement(back && !dialog.contains(back) ? back : null, true)) {
        focusElement(latest.current.returnFocusFallback?.(), true);
      }
    };
  }, [open, ref]);

  if (!rendered) return null;
  return createPortal(
    <div
      className={open ? 'dialog-backdrop' : 'dialog-backdrop is-closing'}
      onPointerDown={(event) => {
        if (open && event.target === event.currentTarget && dialogStack.isTop(id)) {
          latest.current.onBackdropPress?.();
        }
      }}
    >
      <div
        ref={ref}
        role={open ? props.role : undefined}
        aria-modal={open ? true : undefined}
        aria-labelledby={props.labelledBy}
        aria-describedby={props.describedBy}
        aria-hidden={open ? undefined : true}
        inert={!open}
        tabIndex={-1}
        className={props.className}
        style={props.style}
        onFocus={(event) => {
          if (ref.current && event.target instanceof HTMLElement) {
            latest.current.onFocusInside?.(ref.current, event.target);
          }
        }}
      >
        <EnclosingDialogOpen value={open}>{open ? props.children : shown.current}</EnclosingDialogOpen>
      </div>
    </div>,
    document.body,
  );
}

function hasModifier(event: KeyboardEvent): boolean {
  return event.shiftKey || event.altKey || event.ctrlKey || event.metaKey;
}
