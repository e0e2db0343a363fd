import { useId, type ReactNode } from 'react';
import { Button } from './Button';
import { DialogLayer } from './DialogLayer';
import { focusableWithin } from './focus';

export interface ConfirmDialogProps {
  /** Defaults to true, so it may also be mounted only while asking (then it does not fade out). */
  open?: boolean;
  title: ReactNode;
  message: ReactNode;
  confirmLabel?: string;
  /** Paints the confirm button in the danger colour. */
  danger?: boolean;
  onConfirm(): void;
  onCancel(): void;
}

/**
 * A yes-or-no question. While it is the topmost dialog, Escape and a press on
 * the backdrop cancel and Enter confirms, whichever button has the focus.
 */
export function ConfirmDialog({
  open = true,
  title,
  message,
  confirmLabel = '删除',
  danger = true,
  onConfirm,
  onCancel,
}: ConfirmDialogProps) {
  const titleId = useId();
  const messageId = useId();
  return (
    <DialogLayer
      open={open}
      role="alertdialog"
      labelledBy={titleId}
      describedBy={messageId}
      className="dialog-box confirm-dialog"
      onEscape={onCancel}
      onEnter={onConfirm}
      onBackdropPress={onCancel}
      initialFocus={(dialog) => focusableWithin(dialog)[0] ?? null}
    >
      <h2 id={titleId} className="confirm-title">
        {title}
      </h2>
      <p id={messageId} className="confirm-message">
        {message}
      </p>
      <div className="confirm-footer">
        <Button variant="outline" onClick={onCancel}>
          取消
        </Button>
        <Button variant="primary" destructive={danger} onClick={onConfirm}>
          {confirmLabel}
        </Button>
      </div>
    </DialogLayer>
  );
}
