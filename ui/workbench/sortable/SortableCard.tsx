import type { CSSProperties } from 'react';
import { useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { Icon, IconButton } from '../../kit';
import './sortable.css';

type Sortable = ReturnType<typeof useSortable>;

/** One card of a `SortableList`: its sortable state and the style that moves it while dragging. */
export function useSortableCard(id: string): { sortable: Sortable; style: CSSProperties } {
  const sortable = useSortable({ id });
  const style: CSSProperties = {
    transform: CSS.Translate.toString(sortable.transform),
    transition: sortable.transition,
  };
  return { sortable, style };
}

/** The grip a card is dragged by; the card itself stays clickable. */
export function DragHandle({ sortable, className }: { sortable: Sortable; className?: string }) {
  return (
    <IconButton
      ref={sortable.setActivatorNodeRef}
      className={className ? `drag-handle ${className}` : 'drag-handle'}
      label="拖拽排序"
      icon={<Icon name="grip-vertical" />}
      {...sortable.attributes}
      {...sortable.listeners}
    />
  );
}
