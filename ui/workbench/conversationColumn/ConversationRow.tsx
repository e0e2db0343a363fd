import { useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { memo } from 'react';
import { Icon, IconButton, type PopoverAnchor } from '../../kit';
import { conversationColor, type Conversation } from '../../store';
import { ColorPicker } from './ColorPicker';
import { RenameField } from './RenameField';
import { usePlacedRef, type RowPlace } from './SortableConversationList';

/** What a row asks of the column, each call naming its conversation: one set serves every row. */
export interface ConversationRowActions {
  select(id: string): void;
  startRename(id: string): void;
  /** `title` is the row's title when the field opened, kept when the text is blank. */
  commitRename(id: string, text: string, title: string): void;
  cancelRename(): void;
  openMenu(id: string, anchor: PopoverAnchor): void;
  pickColor(id: string, key: string): void;
}

export interface ConversationRowProps {
  conversation: Conversation;
  active: boolean;
  editing: boolean;
  pickerOpen: boolean;
  menuOpen: boolean;
  actions: ConversationRowActions;
  /** Its place in the virtual list, when the list mounts only the rows in view. */
  place?: RowPlace;
}

type Listeners = ReturnType<typeof useSortable>['listeners'];

/**
 * One conversation; the whole row is the drag handle. A row is drawn again only
 * when what it shows changed: a change of the list (an archived or recoloured
 * row elsewhere) redraws only each row's sortable frame, not its contents.
 */
export const ConversationRow = memo(ConversationRowFrame, sameRowProps);

function sameRowProps(before: ConversationRowProps, after: ConversationRowProps): boolean {
  return (
    before.conversation === after.conversation &&
    before.active === after.active &&
    before.editing === after.editing &&
    before.pickerOpen === after.pickerOpen &&
    before.menuOpen === after.menuOpen &&
    before.actions === after.actions &&
    before.place?.index === after.place?.index &&
    before.place?.measure === after.place?.measure
  );
}

function ConversationRowFrame({ conversation, active, editing, pickerOpen, menuOpen, actions, place }: ConversationRowProps) {
  const { setNodeRef, listeners, transform, transition, isDragging } = useSortable({ id: conversation.id });
  const ref = usePlacedRef(setNodeRef, place);

  return (
    <li
      ref={ref}
      data-index={place?.index}
      className={isDragging ? 'conversation-item is-dragging' : 'conversation-item'}
      data-conversation-id={conversation.id}
      style={{ transform: CSS.Translate.toString(transform), transition }}
    >
      <RowBody
        conversation={conversation}
        active={active}
        editing={editing}
        menuOpen={menuOpen}
        actions={actions}
        listeners={listeners}
      />
      {pickerOpen && <ColorPicker current={conversation.color} onPick={(key) => actions.pickColor(conversation.id, key)} />}
    </li>
  );
}

interface RowBodyProps {
  conversation: Conversation;
  active: boolean;
  editing: boolean;
  menuOpen: boolean;
  actions: ConversationRowActions;
  listeners: Listeners;
}

const RowBody = memo(function RowBody({ conversation, active, editing, menuOpen, actions, listeners }: RowBodyProps) {
  const { id, title } = conversation;
  const color = conversationColor(conversation.color);
  return (
    <div
      className={active ? 'conversation-row is-active' : 'conversation-row'}
      {...listeners}
      onContextMenu={(e) => {
        if (editing) return;
        e.preventDefault();
        actions.openMenu(id, { x: e.clientX, y: e.clientY, origin: e.currentTarget });
      }}
    >
      <span
        className={color === 'transparent' ? 'conversation-dot is-empty' : 'conversation-dot'}
        style={{ background: color }}
        aria-hidden="true"
      />
      {editing ? (
        <RenameField
          title={title}
          onCommit={(text) => actions.commitRename(id, text, title)}
          onCancel={actions.cancelRename}
        />
      ) : (
        <button
          type="button"
          className="conversation-title"
          dir="auto"
          title={title}
          aria-current={active ? 'true' : undefined}
          onClick={() => actions.select(id)}
          onDoubleClick={() => actions.startRename(id)}
        >
          {title}
        </button>
      )}
      <IconButton
        className="conversation-more"
        label="更多操作"
        icon={<Icon name="ellipsis" />}
        aria-haspopup="menu"
        aria-expanded={menuOpen}
        onPointerDown={(e) => e.stopPropagation()}
        onClick={(e) => actions.openMenu(id, { element: e.currentTarget })}
      />
    </div>
  );
});
