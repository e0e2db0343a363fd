import type { ReactNode } from 'react';
import {
  DndContext,
  KeyboardSensor,
  PointerSensor,
  useSensor,
  useSensors,
  type DragEndEvent,
} from '@dnd-kit/core';
import { SortableContext, sortableKeyboardCoordinates, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { cardCollision, reorderedIds } from './cardCollision';

interface SortableListProps<T extends { id: string }> {
  items: readonly T[];
  className?: string;
  onReorder(ids: string[]): void;
  children(item: T): ReactNode;
}

/** A vertical drag-sortable list; cards use `useSortable` with their item's id. */
export function SortableList<T extends { id: string }>({ items, className, onReorder, children }: SortableListProps<T>) {
  // A press on the handle becomes a drag only after 5 px, so a click stays a click.
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 5 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  const ids = items.map((item) => item.id);

  const onDragEnd = ({ active, over }: DragEndEvent) => {
    const next = reorderedIds(ids, String(active.id), over ? String(over.id) : null);
    if (next) onReorder(next);
  };

  return (
    <DndContext sensors={sensors} collisionDetection={cardCollision} onDragEnd={onDragEnd}>
      <SortableContext items={ids} strategy={verticalListSortingStrategy}>
        <div className={className}>{items.map((item) => children(item))}</div>
      </SortableContext>
    </DndContext>
  );
}
