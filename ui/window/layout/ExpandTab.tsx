import { ChevronLeft, ChevronRight } from 'lucide-react';

/** The small tab a hidden side column leaves at the window's edge. */
export function ExpandTab({ side, onClick }: { side: 'left' | 'right'; onClick(): void }) {
  const label = side === 'left' ? '展开左栏' : '展开右栏';
  return (
    <button type="button" className={`expand-tab expand-tab-${side}`} aria-label={label} title={label} onClick={onClick}>
      {side === 'left' ? <ChevronRight aria-hidden="true" /> : <ChevronLeft aria-hidden="true" />}
    </button>
  );
}
