import {
  useEffect,
  useRef,
  useState,
  type KeyboardEvent as ReactKeyboardEvent,
  type PointerEvent as ReactPointerEvent,
  type RefObject,
} from 'react';
import { useWorkbench } from '../../workbench';
import { createDelayedWrite, type DelayedWrite } from './delayedWrite';
import { clampInputHeight, draggedInputHeight, INPUT_HEIGHT_WRITE_DELAY_MS, keyedInputHeight } from './layoutRules';
import { useDrag } from './useDrag';

const saveInputHeight = (inputHeight: number) =>
  void useWorkbench
    .getState()
    .updateSettings({ inputHeight })
    .catch(() => undefined);

/** The element's height, followed as the window (or anything else) resizes it; 0 until known. */
function useElementHeight(ref: RefObject<HTMLElement | null>): number {
  const [height, setHeight] = useState(0);
  useEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => setHeight(element.clientHeight));
    observer.observe(element);
    setHeight(element.clientHeight);
    return () => observer.disconnect();
  }, [ref]);
  return height;
}

/**
 * The input area's height: the stored one, or the one being dragged or keyed
 * (shown at once), always within the column's current limits, so the action
 * row stays in the window on a small screen or after the window shrinks.
 * Released heights are written 400 ms after the last drag or key; a stored
 * height changed from elsewhere meanwhile wins and cancels that write.
 */
export function useInputHeight(columnRef: RefObject<HTMLElement | null>) {
  const stored = useWorkbench((s) => s.settings.inputHeight);
  const [local, setLocal] = useState<number | null>(null);
  const written = useRef<number | null>(null);
  const writer = useRef<DelayedWrite<number> | null>(null);
  writer.current ??= createDelayedWrite(INPUT_HEIGHT_WRITE_DELAY_MS, (height: number) => {
    written.current = height;
    saveInputHeight(height);
  });
  const drag = useDrag();

  const [seenStored, setSeenStored] = useState(stored);
  if (seenStored !== stored) {
    setSeenStored(stored);
    if (stored !== written.current) writer.current!.cancel();
    if (!writer.current!.isPending()) setLocal(null);
  }

  const columnHeight = useElementHeight(columnRef);
  const wanted = local ?? stored;
  const shown = columnHeight > 0 ? clampInputHeight(wanted, columnHeight) : wanted;

  const onKey = (event: ReactKeyboardEvent) => {
    const next = keyedInputHeight(shown, event.key, columnRef.current?.clientHeight ?? 0);
    if (next === null) return;
    event.preventDefault();
    setLocal(next);
    writer.current!.schedule(next);
  };

  const onPress = (press: ReactPointerEvent) => {
    const startY = press.clientY;
    const startHeight = shown;
    const columnHeight = columnRef.current?.clientHeight ?? 0;
    let last = startHeight;
    writer.current!.cancel();
    drag({
      move(event) {
        last = draggedInputHeight(startHeight, startY, event.clientY, columnHeight);
        setLocal(last);
      },
      end() {
        writer.current!.schedule(last);
      },
    });
  };

  const limits = { min: clampInputHeight(0, columnHeight), max: clampInputHeight(Infinity, columnHeight) };
  return { height: shown, limits, onPress, onKey };
}
