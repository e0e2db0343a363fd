import { useCallback, useEffect, useRef } from 'react';
import { createFontZoom, type FontZoom, type FontZoomAccess } from './fontZoom';

/**
 * The font-zoom handler of a host (input area, polishing window). The accessors
 * may change from render to render; the pending save survives that and is
 * written at once when the host unmounts.
 */
export function useFontZoom(access: FontZoomAccess): (step: 1 | -1) => void {
  const latest = useRef(access);
  latest.current = access;
  const zoomRef = useRef<FontZoom | null>(null);
  if (!zoomRef.current) {
    zoomRef.current = createFontZoom({
      fontSize: () => latest.current.fontSize(),
      showFontSize: (size) => latest.current.showFontSize(size),
      saveFontSize: (size) => latest.current.saveFontSize(size),
    });
  }
  useEffect(() => () => zoomRef.current?.flush(), []);
  return useCallback((step: 1 | -1) => zoomRef.current?.zoom(step), []);
}
