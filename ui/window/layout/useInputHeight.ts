import { useRef, useState, type PointerEvent as ReactPointerEvent, type RefObject } from 'react';
import { useWorkbench } from '../../workbench';
import { createDelayedWrite, type DelayedWrite } from './delayedWrite';
import { draggedInputHeight, INPUT_HEIGHT_WRITE_DELAY_MS } from './layoutRules';
import { useDrag } from './useDrag';

const saveInputHeight = (inputHeight: number) =>
  void useWorkbench
    .getState()
    .updateSettings({ inputHeight })
    .catch(() => undefined);

/**
 * The input area's height: the stored one, or the one being dragged (shown at
 * once). Released heights are written 400 ms after the last drag; a stored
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

  const shown = local ?? stored;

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

  return { height: shown, onPress };
}
