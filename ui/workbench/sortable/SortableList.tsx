import { useMemo, type ReactNode } from 'react';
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
import type { VirtualRows } from './useVirtualRows';
import { drawnEntries, spacerPadding } from './virtualRows';

interface SortableListProps<T extends { id: string }> {
  items: readonly T[];
  className?: string;
  onReorder(ids: string[]): void;
  children(item: T): ReactNode;
  /** Mount only the rows in view (see `useVirtualRows`); without it every row is drawn. */
  virtualRows?: VirtualRows;
  /** The id of the card being dragged, then null when the drag ends. */
  onDragging?(id: string | null): void;
}

// A press on the handle becomes a drag only after 5 px, so a click stays a click.
// The options are constants: new ones would make new sensors on every redraw,
// and with them a new drag context that draws every card again.
const POINTER_OPTIONS = { activationConstraint: { distance: 5 } };
const KEYBOARD_OPTIONS = { coordinateGetter: sortableKeyboardCoordinates };

/** A vertical drag-sortable list; cards use `useSortable` with their item's id. */
export function SortableList<T extends { id: string }>({
  items,
  className,
  onReorder,
  children,
  virtualRows,
  onDragging,
}: SortableListProps<T>) {
  const sensors = useSensors(useSensor(PointerSensor, POINTER_OPTIONS), useSensor(KeyboardSensor, KEYBOARD_OPTIONS));
  // A new id list is a new sortable context, which draws every card again: only a
  // change of the items makes one, not a redraw of the list (a scroll, a measured row).
  const ids = useMemo(() => items.map((item) => item.id), [items]);

  const onDragEnd = ({ active, over }: DragEndEvent) => {
    onDragging?.(null);
    const next = reorderedIds(ids, String(active.id), over ? String(over.id) : null);
    if (next) onReorder(next);
  };

  return (
    <DndContext
      sensors={sensors}
      collisionDetection={cardCollision}
      onDragStart={({ active }) => onDragging?.(String(active.id))}
      onDragCancel={() => onDragging?.(null)}
      onDragEnd={onDragEnd}
    >
      <SortableContext items={ids} strategy={verticalListSortingStrategy}>
        {virtualRows ? (
          <VirtualCards items={items} className={className} virtualRows={virtualRows}>
            {children}
          </VirtualCards>
        ) : (
          <div className={className}>{items.map((item) => children(item))}</div>
        )}
      </SortableContext>
    </DndContext>
  );
}

function VirtualCards<T extends { id: string }>({
  items,
  className,
  virtualRows,
  children,
}: Pick<SortableListProps<T>, 'items' | 'className' | 'children'> & { virtualRows: VirtualRows }) {
  const rows = virtualRows.getVirtualItems();
  return (
    <div className={className} style={spacerPadding(rows, virtualRows.getTotalSize())}>
      {drawnEntries(rows, virtualRows.options.gap).map((entry) =>
        entry.kind === 'gap' ? (
          <div key={entry.key} aria-hidden="true" style={{ height: entry.size }} />
        ) : (
          <div key={entry.key} data-index={entry.index} ref={virtualRows.measureElement} className="virtual-row">
            {children(items[entry.index]!)}
          </div>
        ),
      )}
    </div>
  );
}
