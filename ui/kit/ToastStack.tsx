import './toast.css';

export interface ToastItem {
  id: string | number;
  message: string;
  type: 'success' | 'error' | 'info';
}

export interface ToastStackProps<T extends ToastItem> {
  /** Oldest first; shown top-down in that order. */
  toasts: readonly T[];
  onDismiss(id: T['id']): void;
}

/** The toasts at the top right, above every dialog; a click dismisses one at once. */
export function ToastStack<T extends ToastItem>({ toasts, onDismiss }: ToastStackProps<T>) {
  return (
    <div className="toast-stack" aria-live="polite">
      {toasts.map((toast) => (
        <div
          key={toast.id}
          role={toast.type === 'error' ? 'alert' : 'status'}
          className={`toast toast-${toast.type}`}
          onClick={() => onDismiss(toast.id)}
        >
          {toast.message}
        </div>
      ))}
    </div>
  );
}
