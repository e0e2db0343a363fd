import { useEffect, useState } from 'react';
import type { Size } from './windowFrame';

const read = (): Size => ({ width: window.innerWidth, height: window.innerHeight });

/** The viewport's size, following resizes. */
export function useViewport(): Size {
  const [size, setSize] = useState(read);
  useEffect(() => {
    const onResize = () => setSize(read());
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, []);
  return size;
}
