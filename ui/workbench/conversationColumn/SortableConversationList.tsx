import {
  closestCenter,
  DndContext,
  PointerSensor,
  useDroppable,
  useSensor,
  useSensors,
  type DragEndEvent,
} from '@dnd-kit/core';
import { SortableContext, useSortable, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import type { ReactNode } from 'react';
import type { Grouping } from '../conversationRules';
import { ABOVE_EMPTY_ID, BELOW_EMPTY_ID, FOCUS_LINE_ID, planDrop, sortableSequence } from './dropRules';

export interface SortableConversationListProps {
  grouping: Grouping;
  renderRow(id: string): ReactNode;
  onRegroup(grouping: Grouping): void;
}

/** Rows above the focus line, the line, rows below; a drag may cross the line. */
export function SortableConversationList({ grouping, renderRow, onRegroup }: SortableConversationListProps) {
  // A press turns into a drag only after 5 pixels, so clicks and double-clicks stay clicks.
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 5 } }));

  const onDragEnd = ({ active, over }: DragEndEvent) => {
    const plan = planDrop(grouping, String(active.id), over ? String(over.id) : null);
    if (plan) onRegroup(plan);
  };

  return (
    <DndContext sensors={sensors} collisionDetection={closestCenter} onDragEnd={onDragEnd}>
      <SortableContext items={sortableSequence(grouping)} strategy={verticalListSortingStrategy}>
        <ul className="conversation-list">
          {grouping.above.length > 0 ? grouping.above.map(renderRow) : <EmptyZone id={ABOVE_EMPTY_ID} />}
          <FocusLine />
          {grouping.below.length > 0 ? grouping.below.map(renderRow) : <EmptyZone id={BELOW_EMPTY_ID} />}
        </ul>
      </SortableContext>
    </DndContext>
  );
}

function FocusLine() {
  const { setNodeRef, transform, transition } = useSortable({
    id: FOCUS_LINE_ID,
    disabled: { draggable: true, droppable: false },
  });
  return (
    <li
      ref={setNodeRef}
      className="focus-line"
      role="separator"
      data-drop-id={FOCUS_LINE_ID}
      style={{ transform: CSS.Translate.toString(transform), transition }}
    />
  );
}

function EmptyZone({ id }: { id: string }) {
  const { setNodeRef, isOver } = useDroppable({ id });
  return (
    <li
      ref={setNodeRef}
      className={isOver ? 'conversation-drop-zone is-over' : 'conversation-drop-zone'}
      data-drop-id={id}
      aria-hidden="true"
    />
  );
}
