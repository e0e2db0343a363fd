import type { Message } from '../../store';
import { SortableList } from '../sortable';
import { MessageCard, type MessageCardActions } from './MessageCard';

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
  return (
    <SortableList items={messages} className="message-list" onReorder={onReorder}>
      {(message) => (
        <MessageCard
          key={message.id}
          message={message}
          highlighted={message.id === highlightMessageId}
          highlightQuery={highlightQuery}
          {...actions}
        />
      )}
    </SortableList>
  );
}
