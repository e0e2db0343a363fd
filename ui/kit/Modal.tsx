import { useEffect, useId, useRef, useState, type CSSProperties, type PointerEvent, type ReactNode } from 'react';
import { MoveDiagonal2, X } from 'lucide-react';
import { IconButton } from './Button';
import { DialogLayer } from './DialogLayer';
import { focusableWithin, INITIAL_FOCUS_ATTR, isFocusable } from './focus';
import {
  clampDragPosition,
  growRect,
  MIN_DRAG_VIEWPORT_WIDTH,
  moveRect,
  resizeByArrowKey,
  type Rect,
} from './geometry';
import { usePointerDrag } from './usePointerDrag';

/** A position and size that the modal's owner controls; the modal only proposes changes. */
export interface ModalFrame {
  rect: Rect;
  maximized?: boolean;
  /** Shows the corner grip (not while maximised). */
  resizable?: boolean;
  /** A rect asked for by dragging the header, the grip or the grip's arrow keys. */
  onProposeRect(rect: Rect): void;
}

export interface ModalProps {
  /** Defaults to true, so a modal may also be mounted only while open (then it does not fade out). */
  open?: boolean;
  title: ReactNode;
  /** Small text beside the title. */
  titleExtra?: ReactNode;
  /** Buttons left of the close button. */
  headerActions?: ReactNode;
  children?: ReactNode;
  footer?: ReactNode;
  onClose(): void;
  /** Width in pixels (at most the window less 2 rem). */
  width?: number;
  size?: 'default' | 'workspace';
  draggable?: boolean;
  frame?: ModalFrame;
  /** Disables the close button, Escape and the backdrop alike. */
  closeDisabled?: boolean;
  closeOnEscape?: boolean;
  closeOnBackdrop?: boolean;
  /** Index among the focusable elements to focus on opening when none is marked. */
  initialFocusIndex?: number;
  /** Reopening focuses the control (by index) that had the focus last. */
  rememberFocus?: boolean;
  returnFocusFallback?: () => HTMLElement | null;
  /** Body without padding, for content that fills the dialog edge to edge. */
  flushBody?: boolean;
  className?: string;
  bodyClassName?: string;
}

const NO_OFFSET = { x: 0, y: 0 };
const NOT_A_DRAG_HANDLE = 'button, a, input, select, textarea, [role="button"]';

export function Modal({
  open = true,
  title,
  titleExtra,
  headerActions,
  children,
  footer,
  onClose,
  width = 560,
  size = 'default',
  draggable = false,
  frame,
  closeDisabled = false,
  closeOnEscape = true,
  closeOnBackdrop = true,
  initialFocusIndex,
  rememberFocus = false,
  returnFocusFallback,
  flushBody = false,
  className,
  bodyClassName,
}: ModalProps) {
  const titleId = useId();
  const dialogRef = useRef<HTMLDivElement>(null);
  const lastFocusedIndex = useRef(-1);
  const startDrag = usePointerDrag();

  // The dragged offset from the centred place; reset whenever the modal opens again.
  const [offset, setOffset] = useState(NO_OFFSET);
  const [wasOpen, setWasOpen] = useState(open);
  if (open !== wasOpen) {
    setWasOpen(open);
    if (open) setOffset(NO_OFFSET);
  }

  const frameRef = useRef(frame);
  frameRef.current = frame;

  // A window resized under a dragged dialog pulls it back inside (or, on a
  // window too narrow to drag on, back to its centred place).
  const dragged = offset !== NO_OFFSET;
  useEffect(() => {
    if (!open || !dragged) return;
    const onResize = () => {
      if (window.innerWidth < MIN_DRAG_VIEWPORT_WIDTH) {
        setOffset(NO_OFFSET);
        return;
      }
      const box = dialogRef.current?.getBoundingClientRect();
      if (!box) return;
      const viewport = { width: window.innerWidth, height: window.innerHeight };
      const place = clampDragPosition({ x: box.left, y: box.top }, box.width, viewport);
      if (place.x === box.left && place.y === box.top) return;
      setOffset((current) => ({ x: current.x + place.x - box.left, y: current.y + place.y - box.top }));
    };
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, [open, dragged]);

  function chooseInitialFocus(dialog: HTMLElement): HTMLElement | null {
    const items = focusableWithin(dialog);
    if (rememberFocus && items[lastFocusedIndex.current]) return items[lastFocusedIndex.current];
    const marked = dialog.querySelector<HTMLElement>(`[${INITIAL_FOCUS_ATTR}]`);
    if (marked) return isFocusable(marked) ? marked : (focusableWithin(marked)[0] ?? marked);
    if (initialFocusIndex !== undefined && items[initialFocusIndex]) return items[initialFocusIndex];
    return items[0] ?? null;
  }

  function onHeaderPointerDown(event: PointerEvent<HTMLElement>) {
    if (!draggable || !open || event.button !== 0) return;
    if ((event.target as Element).closest(NOT_A_DRAG_HANDLE)) return;
    if (window.innerWidth < MIN_DRAG_VIEWPORT_WIDTH) return;
    if (frame) {
      if (frame.maximized) return;
      const start = frame.rect;
      event.preventDefault();
      startDrag(event, (dx, dy) => frameRef.current?.onProposeRect(moveRect(start, dx, dy)));
      return;
    }
    const box = dialogRef.current?.getBoundingClientRect();
    if (!box) return;
    const startOffset = offset;
    event.preventDefault();
    startDrag(event, (dx, dy) => {
      const viewport = { width: window.innerWidth, height: window.innerHeight };
      const place = clampDragPosition({ x: box.left + dx, y: box.top + dy }, box.width, viewport);
      setOffset({ x: startOffset.x + place.x - box.left, y: startOffset.y + place.y - box.top });
    });
  }

  function onGripPointerDown(event: PointerEvent<HTMLElement>) {
    if (!frame || event.button !== 0) return;
    const start = frame.rect;
    event.preventDefault();
    startDrag(event, (dx, dy) => frameRef.current?.onProposeRect(growRect(start, dx, dy)));
  }

  const canClose = !closeDisabled;
  const classes = ['dialog-box', 'modal'];
  if (frame) classes.push('modal-framed');
  else if (size === 'workspace') classes.push('modal-workspace');
  if (draggable) classes.push('modal-draggable');
  if (className) classes.push(className);

  const style: CSSProperties = frame
    ? { left: frame.rect.x, top: frame.rect.y, width: frame.rect.width, height: frame.rect.height }
    : {
        ...(size === 'workspace' ? {} : { width: `min(${width}px, calc(100vw - 2rem))` }),
        left: offset.x,
        top: offset.y,
      };

  return (
    <DialogLayer
      open={open}
      role="dialog"
      labelledBy={titleId}
      className={classes.join(' ')}
      style={style}
      dialogRef={dialogRef}
      onEscape={canClose && closeOnEscape ? onClose : undefined}
      onBackdropPress={canClose && closeOnBackdrop ? onClose : undefined}
      initialFocus={chooseInitialFocus}
      returnFocusFallback={returnFocusFallback}
      onFocusInside={(dialog, target) => {
        const at = focusableWithin(dialog).indexOf(target);
        if (at >= 0) lastFocusedIndex.current = at;
      }}
    >
      <header className="modal-header" onPointerDown={onHeaderPointerDown}>
        <h2 id={titleId} className="modal-title">
          {title}
        </h2>
        {titleExtra !== undefined && <span className="modal-title-extra">{titleExtra}</span>}
        <div className="modal-header-actions">
          {headerActions}
          <IconButton label="关闭" icon={<X />} disabled={!canClose} onClick={onClose} />
        </div>
      </header>
      <div className={['modal-body', flushBody && 'modal-body-flush', bodyClassName].filter(Boolean).join(' ')}>
        {children}
      </div>
      {footer !== undefined && <footer className="modal-footer">{footer}</footer>}
      {frame?.resizable && !frame.maximized && (
        <button
          type="button"
          className="modal-resize-grip"
          aria-label="调整窗口大小"
          title="拖动或使用方向键调整窗口大小"
          onPointerDown={onGripPointerDown}
          onKeyDown={(event) => {
            const proposed = resizeByArrowKey(frame.rect, event.key);
            if (!proposed) return;
            event.preventDefault();
            frame.onProposeRect(proposed);
          }}
        >
          <MoveDiagonal2 aria-hidden />
        </button>
      )}
    </DialogLayer>
  );
}
