import type { Message } from '../../store';
import { SortableList, type VirtualRows } from '../sortable';
import { MessageCard, type MessageCardActions } from './MessageCard';

interface SortableMessageListProps extends MessageCardActions {
  messages: readonly Message[];
  highlightMessageId: string | null;
  highlightQuery: string;
  onReorder(ids: string[]): void;
  virtualRows?: VirtualRows;
  onDragging?(id: string | null): void;
}

export function SortableMessageList({
  messages,
  highlightMessageId,
  highlightQuery,
  onReorder,
  virtualRows,
  onDragging,
  ...actions
}: SortableMessageListProps) {
  return (
    <SortableList
      items={messages}
      className="message-list"
      onReorder={onReorder}
      virtualRows={virtualRows}
      onDragging={onDragging}
    >
      {(message) => {
        const highlighted = message.id === highlightMessageId;
        return (
          <MessageCard
            key={message.id}
            message={message}
            highlighted={highlighted}
            // Only the highlighted card shows the query, so a new query redraws only that card.
            highlightQuery={highlighted ? highlightQuery : ''}
            {...actions}
          />
        );
      }}
    </SortableList>
  );
}
