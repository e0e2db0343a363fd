import { useEffect, useState } from 'react';
import { fixedRowRange } from './fixedRows';

interface ScrollView {
  scrollTop: number;
  viewportHeight: number;
}

// A box not laid out yet reports no height; the window's stands in so the first rows are drawn.
const orWindowHeight = (height: number) => height || window.innerHeight || 800;

/**
 * The rows of equal height to mount for `scroller`'s current view, followed
 * as it scrolls or resizes; the cost is the same for ten rows or a million.
 */
export function useFixedRows(
  scroller: HTMLElement | null,
  options: { count: number; rowHeight: number; listTop: number; overscan: number },
): { start: number; end: number; scrollTop: number } {
  const [view, setView] = useState<ScrollView>({ scrollTop: 0, viewportHeight: 0 });

  useEffect(() => {
    if (!scroller) return;
    const read = () => {
      const next = { scrollTop: scroller.scrollTop, viewportHeight: scroller.clientHeight };
      setView((last) => (last.scrollTop === next.scrollTop && last.viewportHeight === next.viewportHeight ? last : next));
    };
    read();
    scroller.addEventListener('scroll', read, { passive: true });
    const resize = typeof ResizeObserver === 'function' ? new ResizeObserver(read) : null;
    resize?.observe(scroller);
    return () => {
      scroller.removeEventListener('scroll', read);
      resize?.disconnect();
    };
  }, [scroller]);

  const range = fixedRowRange({ ...view, ...options, viewportHeight: orWindowHeight(view.viewportHeight) });
  return { ...range, scrollTop: view.scrollTop };
}
