import { useCallback, useEffect, useRef } from 'react';

interface DragHandlers {
  move(event: PointerEvent): void;
  end(): void;
}

/**
 * Follows the pointer from a press until its release, on the window so the drag
 * survives leaving the handle. Text selection is off for the page meanwhile.
 */
export function useDrag(): (handlers: DragHandlers) => void {
  const stop = useRef<(() => void) | null>(null);
  useEffect(() => () => stop.current?.(), []);

  return useCallback((handlers: DragHandlers) => {
    stop.current?.();
    const bodyStyle = document.body.style;
    const userSelect = bodyStyle.userSelect;
    bodyStyle.userSelect = 'none';
    const finish = () => {
      bodyStyle.userSelect = userSelect;
      window.removeEventListener('pointermove', handlers.move);
      window.removeEventListener('pointerup', release);
      window.removeEventListener('pointercancel', release);
      stop.current = null;
    };
    const release = () => {
      finish();
      handlers.end();
    };
    window.addEventListener('pointermove', handlers.move);
    window.addEventListener('pointerup', release);
    window.addEventListener('pointercancel', release);
    stop.current = finish;
  }, []);
}
