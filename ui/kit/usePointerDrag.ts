import { useCallback, useEffect, useRef } from 'react';

type OnTravel = (dx: number, dy: number) => void;

/**
 * Follows the pointer from a press until its release and reports the travel
 * since the press. Listens on the window so the drag survives leaving the element.
 */
export function usePointerDrag(): (press: { clientX: number; clientY: number }, onTravel: OnTravel) => void {
  const stop = useRef<(() => void) | null>(null);
  useEffect(() => () => stop.current?.(), []);

  return useCallback((press, onTravel) => {
    stop.current?.();
    const { clientX: startX, clientY: startY } = press;
    const move = (event: PointerEvent) => onTravel(event.clientX - startX, event.clientY - startY);
    // No text selection while dragging.
    const bodyStyle = document.body.style;
    const userSelect = bodyStyle.userSelect;
    bodyStyle.userSelect = 'none';
    const end = () => {
      bodyStyle.userSelect = userSelect;
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', end);
      window.removeEventListener('pointercancel', end);
      stop.current = null;
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', end);
    window.addEventListener('pointercancel', end);
    stop.current = end;
  }, []);
}
