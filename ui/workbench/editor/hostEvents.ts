import { Prec, type Extension } from '@codemirror/state';
import { EditorView, ViewPlugin } from '@codemirror/view';
import { isComposingKey } from '../../lib';

export type KeyHandler = (event: KeyboardEvent) => boolean;
export type FontZoomHandler = (step: 1 | -1) => void;

/**
 * The host sees every key press before the editor's bindings; a key it
 * handles goes no further. The handler is read at each press, so the host may
 * change it at any time.
 */
export function hostKeyHandler(current: () => KeyHandler | undefined): Extension {
  return Prec.highest(
    EditorView.domEventHandlers({
      // Keys of an input method's composition belong to the editor alone.
      keydown: (event) => !isComposingKey(event) && (current()?.(event) ?? false),
    }),
  );
}

/** The zoom step for a wheel event: Ctrl (never Cmd) held, up is +1, anything else −1. */
export function wheelZoomStep(event: Pick<WheelEvent, 'ctrlKey' | 'metaKey' | 'deltaY'>): 1 | -1 | null {
  if (!event.ctrlKey || event.metaKey) return null;
  return event.deltaY < 0 ? 1 : -1;
}

/** Ctrl + wheel over the editor zooms the font instead of scrolling. */
export function wheelZoom(current: () => FontZoomHandler | undefined): Extension {
  return ViewPlugin.define((view) => {
    const onWheel = (event: WheelEvent) => {
      const step = wheelZoomStep(event);
      const handler = current();
      if (step === null || !handler) return;
      event.preventDefault();
      handler(step);
    };
    // Not passive: the default scroll (or page zoom) must be stopped.
    view.dom.addEventListener('wheel', onWheel, { passive: false });
    return { destroy: () => view.dom.removeEventListener('wheel', onWheel) };
  });
}
