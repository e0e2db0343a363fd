import type { ReactNode, Ref } from 'react';
import { Icon } from '../../kit';
import { DragHandle, useSortableCard } from '../sortable';
import { cardTitle } from './cardTitle';

interface ItemCardProps {
  id: string;
  title: string;
  content: string;
  pinned?: boolean;
  highlighted?: boolean;
  /** The hover actions. */
  actions: ReactNode;
  onOpen(): void;
  cardRef?: Ref<HTMLElement>;
}

/** One parked item or favourite: handle, optional pin, one-line title, hover actions. */
export function ItemCard({ id, title, content, pinned = false, highlighted = false, actions, onOpen, cardRef }: ItemCardProps) {
  const { sortable, style } = useSortableCard(id);
  const label = cardTitle(title, content);
  const className = ['item-card', highlighted && 'highlighted', sortable.isDragging && 'dragging']
    .filter(Boolean)
    .join(' ');

  const setRef = (node: HTMLElement | null) => {
    sortable.setNodeRef(node);
    if (typeof cardRef === 'function') cardRef(node);
    else if (cardRef) (cardRef as { current: HTMLElement | null }).current = node;
  };

  return (
    <article ref={setRef} style={style} className={className} data-item-id={id}>
      <DragHandle sortable={sortable} className="item-drag-handle" />
      {pinned && <Icon name="pin" filled className="item-pin" label="已置顶" />}
      <button
        type="button"
        className={title.trim() ? 'item-title titled' : 'item-title'}
        title={label}
        onClick={onOpen}
      >
        {label}
      </button>
      <div className="item-actions">{actions}</div>
    </article>
  );
}
