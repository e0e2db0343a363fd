import type { StateCreator } from 'zustand';
import type { WorkbenchKernel } from './kernel';
import type { WorkbenchState } from './workbenchStore';

export const TOAST_LIFETIME_MS = 2600;

export type ToastType = 'success' | 'error' | 'info';

export interface Toast {
  id: number;
  message: string;
  type: ToastType;
}

export interface ToastsSlice {
  toasts: Toast[];
  showToast(message: string, type?: ToastType): void;
  dismissToast(id: number): void;
}

export function createToastsSlice(kernel: WorkbenchKernel): StateCreator<WorkbenchState, [], [], ToastsSlice> {
  return (set, get) => ({
    toasts: [],
    showToast(message, type = 'info') {
      kernel.toastCounter += 1;
      const toast: Toast = { id: kernel.toastCounter, message, type };
      set({ toasts: [...get().toasts, toast] });
      setTimeout(() => get().dismissToast(toast.id), TOAST_LIFETIME_MS);
    },
    dismissToast(id) {
      const toasts = get().toasts;
      if (toasts.some((t) => t.id === id)) set({ toasts: toasts.filter((t) => t.id !== id) });
    },
  });
}
