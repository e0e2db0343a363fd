import { useCallback, useEffect, useRef } from 'react';
import { createFontZoom, type FontZoom, type FontZoomAccess } from './fontZoom';

/**
 * The font-zoom handler of a host (input area, polishing window). The accessors
 * may change from render to render; a size still waiting to be saved is
 * written at once when the host unmounts.
 */
export function useFontZoom(access: FontZoomAccess): (step: 1 | -1) => void {
  const latest = useRef(access);
  latest.current = access;
  const zoomRef = useRef<FontZoom | null>(null);
  if (!zoomRef.current) {
    zoomRef.current = createFontZoom({
      fontSize: () => latest.current.fontSize(),
      changeFontSize: (size) => latest.current.changeFontSize(size),
      flushFontSize: () => latest.current.flushFontSize(),
    });
  }
  useEffect(() => () => zoomRef.current?.flush(), []);
  return useCallback((step: 1 | -1) => zoomRef.current?.zoom(step), []);
}
