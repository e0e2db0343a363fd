import { useEffect, useState, type RefObject } from 'react';
import { fixedRowRange } from './fixedRows';

interface ScrollView {
  scrollTop: number;
  viewportHeight: number;
}

// A box not measured yet reports no height; the window's stands in so the first rows are drawn.
const orWindowHeight = (height: number) => height || window.innerHeight || 800;

/**
 * The rows of equal height to mount for the scroll box's current view, followed
 * as it scrolls or resizes; the cost is the same for ten rows or a million. The
 * box is first measured when the page lays it out anyway (a resize observer
 * reports every box it starts observing), not by forcing a layout in the task
 * that mounts it.
 */
export function useFixedRows(
  scrollerRef: RefObject<HTMLElement | null>,
  options: { count: number; rowHeight: number; listTop: number; overscan: number },
): { start: number; end: number; scrollTop: number } {
  const [view, setView] = useState<ScrollView>({ scrollTop: 0, viewportHeight: 0 });

  useEffect(() => {
    const scroller = scrollerRef.current;
    if (!scroller) return;
    const read = () => {
      const next = { scrollTop: scroller.scrollTop, viewportHeight: scroller.clientHeight };
      setView((last) => (last.scrollTop === next.scrollTop && last.viewportHeight === next.viewportHeight ? last : next));
    };
    scroller.addEventListener('scroll', read, { passive: true });
    const resize = typeof ResizeObserver === 'function' ? new ResizeObserver(read) : null;
    if (resize) resize.observe(scroller);
    else read();
    return () => {
      scroller.removeEventListener('scroll', read);
      resize?.disconnect();
    };
  }, [scrollerRef]);

  const range = fixedRowRange({ ...view, ...options, viewportHeight: orWindowHeight(view.viewportHeight) });
  return { ...range, scrollTop: view.scrollTop };
}
