import { useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { MoreHorizontal } from 'lucide-react';
import { IconButton, type PopoverAnchor } from '../../kit';
import { conversationColor, type Conversation } from '../../store';
import { ColorPicker } from './ColorPicker';
import { RenameField } from './RenameField';
import { usePlacedRef, type RowPlace } from './SortableConversationList';

export interface ConversationRowProps {
  conversation: Conversation;
  active: boolean;
  editing: boolean;
  pickerOpen: boolean;
  menuOpen: boolean;
  onSelect(): void;
  onStartRename(): void;
  onCommitRename(text: string): void;
  onCancelRename(): void;
  onOpenMenu(anchor: PopoverAnchor): void;
  onPickColor(key: string): void;
  /** Its place in the virtual list, when the list mounts only the rows in view. */
  place?: RowPlace;
}

/** One conversation; the whole row is the drag handle. */
export function ConversationRow(props: ConversationRowProps) {
  const { conversation, active, editing } = props;
  const { setNodeRef, listeners, transform, transition, isDragging } = useSortable({ id: conversation.id });
  const color = conversationColor(conversation.color);
  const ref = usePlacedRef(setNodeRef, props.place);

  return (
    <li
      ref={ref}
      data-index={props.place?.index}
      className={isDragging ? 'conversation-item is-dragging' : 'conversation-item'}
      data-conversation-id={conversation.id}
      style={{ transform: CSS.Translate.toString(transform), transition }}
    >
      <div
        className={active ? 'conversation-row is-active' : 'conversation-row'}
        {...listeners}
        onContextMenu={(e) => {
          if (editing) return;
          e.preventDefault();
          props.onOpenMenu({ x: e.clientX, y: e.clientY });
        }}
      >
        <span
          className={color === 'transparent' ? 'conversation-dot is-empty' : 'conversation-dot'}
          style={{ background: color }}
          aria-hidden="true"
        />
        {editing ? (
          <RenameField
            title={conversation.title}
            onCommit={props.onCommitRename}
            onCancel={props.onCancelRename}
          />
        ) : (
          <button
            type="button"
            className="conversation-title"
            dir="auto"
            title={conversation.title}
            aria-current={active ? 'true' : undefined}
            onClick={props.onSelect}
            onDoubleClick={props.onStartRename}
          >
            {conversation.title}
          </button>
        )}
        <IconButton
          className="conversation-more"
          label="更多操作"
          icon={<MoreHorizontal />}
          aria-haspopup="menu"
          aria-expanded={props.menuOpen}
          onPointerDown={(e) => e.stopPropagation()}
          onClick={(e) => props.onOpenMenu({ element: e.currentTarget })}
        />
      </div>
      {props.pickerOpen && <ColorPicker current={conversation.color} onPick={props.onPickColor} />}
    </li>
  );
}
