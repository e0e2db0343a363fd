import { useEffect, useState } from 'react';

/**
 * Keeps a closing element rendered for `exitMs` so it can fade out.
 * Returns true while open or fading out.
 */
export function usePresence(open: boolean, exitMs: number): boolean {
  const [rendered, setRendered] = useState(open);
  if (open && !rendered) setRendered(true);
  useEffect(() => {
    if (open || !rendered) return;
    const timer = setTimeout(() => setRendered(false), exitMs);
    return () => clearTimeout(timer);
  }, [open, rendered, exitMs]);
  return open || rendered;
}
