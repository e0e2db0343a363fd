import { memo, type CSSProperties } from 'react';
import { useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { Icon, IconButton } from '../../kit';
import './sortable.css';

type Sortable = ReturnType<typeof useSortable>;

// What the sorting gives every card for one drawing when the list changes, so a card
// that moved does not slide back into place.
const NO_TRANSITION = CSS.Transition.toString({ property: 'transform', duration: 0, easing: 'linear' });

/** One card of a `SortableList`: its sortable state and the style that moves it while dragging. */
export function useSortableCard(id: string): { sortable: Sortable; style: CSSProperties } {
  const sortable = useSortable({ id });
  const style: CSSProperties = {
    transform: CSS.Translate.toString(sortable.transform),
    transition: cardTransition(sortable.transform !== null, sortable.transition),
  };
  return { sortable, style };
}

/**
 * A zero-length transition on a card that is not moved changes nothing on screen;
 * left out, a list change (a send) does not write the style of every card twice.
 */
export function cardTransition(moved: boolean, transition: string | undefined): string | undefined {
  return !moved && transition === NO_TRANSITION ? undefined : transition;
}

interface DragHandleProps {
  sortable: Sortable;
  className?: string;
}

/**
 * The grip a card is dragged by; the card itself stays clickable. Drawn again only
 * when what it is given changes, not each time the sorting state of its card does.
 */
export const DragHandle = memo(DragHandleView, (before: DragHandleProps, after: DragHandleProps) => {
  const [a, b] = [before.sortable, after.sortable];
  return (
    before.className === after.className &&
    a.attributes === b.attributes &&
    a.listeners === b.listeners &&
    a.setActivatorNodeRef === b.setActivatorNodeRef
  );
});

function DragHandleView({ sortable, className }: DragHandleProps) {
  return (
    <IconButton
      ref={sortable.setActivatorNodeRef}
      className={className ? `drag-handle ${className}` : 'drag-handle'}
      label="拖拽排序"
      icon={<Icon name="grip-vertical" />}
      {...sortable.attributes}
      {...sortable.listeners}
    />
  );
}
