import { useCallback, useEffect, useRef, useState } from 'react';
import { useWorkbench } from '../workbenchStore';

export const PARKED_HIGHLIGHT_MS = 1600;
// Frames to wait for the card: the parked list mounts only after the tab switch.
const MAX_WAIT_FRAMES = 60;

/**
 * Carries out a search jump to a parked item: shows the parked tab, then, once
 * the card is on the page, centres it, marks it for a while and clears the
 * request. A card that never shows up (the item is gone) just clears it.
 */
export function usePendingParkedScroll(showParkedTab: () => void) {
  const parkedId = useWorkbench((s) => {
    const pending = s.pendingScroll;
    return pending && 'parkedId' in pending ? pending.parkedId : null;
  });
  const cards = useRef(new Map<string, HTMLElement>());
  const [highlightedId, setHighlightedId] = useState<string | null>(null);
  const showTab = useRef(showParkedTab);
  showTab.current = showParkedTab;

  // Outlives the request: clearing `pendingScroll` must not cut the highlight short.
  const highlightTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(highlightTimer.current), []);

  useEffect(() => {
    if (parkedId === null) return;
    showTab.current();
    let waited = 0;
    const tryScroll = () => {
      const card = cards.current.get(parkedId);
      if (!card && ++waited < MAX_WAIT_FRAMES) {
        frame = requestAnimationFrame(tryScroll);
        return;
      }
      card?.scrollIntoView({ block: 'center' });
      setHighlightedId(parkedId);
      useWorkbench.getState().consumePendingScroll();
      clearTimeout(highlightTimer.current);
      highlightTimer.current = setTimeout(() => setHighlightedId(null), PARKED_HIGHLIGHT_MS);
    };
    let frame = requestAnimationFrame(tryScroll);
    return () => cancelAnimationFrame(frame);
  }, [parkedId]);

  const cardRef = useCallback(
    (id: string) => (node: HTMLElement | null) => {
      if (node) cards.current.set(id, node);
      else cards.current.delete(id);
    },
    [],
  );

  return { highlightedId, cardRef };
}
