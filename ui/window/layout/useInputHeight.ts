import {
  useEffect,
  useState,
  type KeyboardEvent as ReactKeyboardEvent,
  type PointerEvent as ReactPointerEvent,
  type RefObject,
} from 'react';
import { useWorkbench } from '../../workbench';
import { clampInputHeight, draggedInputHeight, INPUT_HEIGHT_WRITE_DELAY_MS, keyedInputHeight } from './layoutRules';
import { useDrag } from './useDrag';

/** The element's height, followed as the window (or anything else) resizes it; 0 until known. */
function useElementHeight(ref: RefObject<HTMLElement | null>): number {
  const [height, setHeight] = useState(0);
  useEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    // The observer's first report comes once the column is laid out, with the frame
    // being drawn: reading the height here instead would force that layout early
    // and draw the column once more before its first frame.
    const observer = new ResizeObserver(() => setHeight(element.clientHeight));
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return height;
}

const saveInputHeight = (inputHeight: number) =>
  useWorkbench.getState().changeSettings({ inputHeight }, INPUT_HEIGHT_WRITE_DELAY_MS);

/**
 * The input area's height: the stored one, or the one being dragged (shown at
 * once), always within the column's current limits, so the action row stays
 * in the window on a small screen or after the window shrinks. A released or
 * keyed height is shown at once and saved 400 ms after the last change.
 */
export function useInputHeight(columnRef: RefObject<HTMLElement | null>) {
  const stored = useWorkbench((s) => s.settings.inputHeight);
  const [local, setLocal] = useState<number | null>(null);
  const drag = useDrag();
  const columnHeight = useElementHeight(columnRef);
  const wanted = local ?? stored;
  const shown = columnHeight > 0 ? clampInputHeight(wanted, columnHeight) : wanted;

  const onKey = (event: ReactKeyboardEvent) => {
    const next = keyedInputHeight(shown, event.key, columnRef.current?.clientHeight ?? 0);
    if (next === null) return;
    event.preventDefault();
    saveInputHeight(next);
  };

  const onPress = (press: ReactPointerEvent) => {
    const startY = press.clientY;
    const startHeight = shown;
    const columnHeight = columnRef.current?.clientHeight ?? 0;
    let last = startHeight;
    drag({
      move(event) {
        last = draggedInputHeight(startHeight, startY, event.clientY, columnHeight);
        setLocal(last);
      },
      end() {
        saveInputHeight(last);
        setLocal(null);
      },
    });
  };

  const limits = { min: clampInputHeight(0, columnHeight), max: clampInputHeight(Infinity, columnHeight) };
  return { height: shown, limits, onPress, onKey };
}
