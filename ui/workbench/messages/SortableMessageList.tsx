import {
  DndContext,
  KeyboardSensor,
  PointerSensor,
  useSensor,
  useSensors,
  type DragEndEvent,
} from '@dnd-kit/core';
import { SortableContext, sortableKeyboardCoordinates, verticalListSortingStrategy } from '@dnd-kit/sortable';
import type { Message } from '../../store';
import { MessageCard, type MessageCardActions } from './MessageCard';
import { messageCollision, reorderedIds } from './messageCollision';

interface SortableMessageListProps extends MessageCardActions {
  messages: readonly Message[];
  highlightMessageId: string | null;
  highlightQuery: string;
  onReorder(ids: string[]): void;
}

export function SortableMessageList({
  messages,
  highlightMessageId,
  highlightQuery,
  onReorder,
  ...actions
}: SortableMessageListProps) {
  // A press on the handle becomes a drag only after 5 px, so a click stays a click.
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 5 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  const ids = messages.map((m) => m.id);

  const onDragEnd = ({ active, over }: DragEndEvent) => {
    const next = reorderedIds(ids, String(active.id), over ? String(over.id) : null);
    if (next) onReorder(next);
  };

  return (
    <DndContext sensors={sensors} collisionDetection={messageCollision} onDragEnd={onDragEnd}>
      <SortableContext items={ids} strategy={verticalListSortingStrategy}>
        <div className="message-list">
          {messages.map((message) => (
            <MessageCard
              key={message.id}
              message={message}
              highlighted={message.id === highlightMessageId}
              highlightQuery={highlightQuery}
              {...actions}
            />
          ))}
        </div>
      </SortableContext>
    </DndContext>
  );
}
