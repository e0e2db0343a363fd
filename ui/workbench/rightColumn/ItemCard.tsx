import type { CSSProperties, ReactNode, Ref } from 'react';
import { useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { GripVertical, Pin } from 'lucide-react';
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
  const sortable = useSortable({ id });
  const style: CSSProperties = {
    transform: CSS.Translate.toString(sortable.transform),
    transition: sortable.transition,
  };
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
      <button
        type="button"
        ref={sortable.setActivatorNodeRef}
        className="icon-btn item-drag-handle"
        title="拖拽排序"
        aria-label="拖拽排序"
        {...sortable.attributes}
        {...sortable.listeners}
      >
        <GripVertical />
      </button>
      {pinned && <Pin className="item-pin" aria-label="已置顶" fill="currentColor" />}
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
