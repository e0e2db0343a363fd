import { useCallback, useEffect, useRef, useState } from 'react';
import { useWorkbench } from '../workbenchStore';

export const PARKED_HIGHLIGHT_MS = 1600;

/**
 * Carries out a search jump to a parked item: shows the parked tab, then on the
 * next frame centres the card, marks it for a while and clears the request.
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
    const frame = requestAnimationFrame(() => {
      cards.current.get(parkedId)?.scrollIntoView({ block: 'center' });
      setHighlightedId(parkedId);
      useWorkbench.getState().consumePendingScroll();
      clearTimeout(highlightTimer.current);
      highlightTimer.current = setTimeout(() => setHighlightedId(null), PARKED_HIGHLIGHT_MS);
    });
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
