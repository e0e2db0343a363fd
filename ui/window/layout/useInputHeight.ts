import { useState, type PointerEvent as ReactPointerEvent, type RefObject } from 'react';
import { useWorkbench } from '../../workbench';
import { draggedInputHeight, INPUT_HEIGHT_WRITE_DELAY_MS } from './layoutRules';
import { useDrag } from './useDrag';

/**
 * The input area's height: the stored one, or the one being dragged (shown at
 * once). A released height is shown at once and saved 400 ms after the last drag.
 */
export function useInputHeight(columnRef: RefObject<HTMLElement | null>) {
  const stored = useWorkbench((s) => s.settings.inputHeight);
  const [local, setLocal] = useState<number | null>(null);
  const drag = useDrag();
  const shown = local ?? stored;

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
        useWorkbench.getState().changeSettings({ inputHeight: last }, INPUT_HEIGHT_WRITE_DELAY_MS);
        setLocal(null);
      },
    });
  };

  return { height: shown, onPress };
}
