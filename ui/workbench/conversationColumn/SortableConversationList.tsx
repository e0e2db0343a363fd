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
import { useCallback, useEffect, useMemo, useRef, type ReactNode } from 'react';
import type { Grouping } from '../conversationRules';
import { drawnEntries, spacerPadding, useVirtualRows } from '../sortable';
import { ABOVE_EMPTY_ID, BELOW_EMPTY_ID, drawnSequence, FOCUS_LINE_ID, planDrop, sortableSequence } from './dropRules';

/** Where a row sits in the virtual list: its index and the callback that measures its element. */
export interface RowPlace {
  index: number;
  measure(element: HTMLElement | null): void;
}

export interface SortableConversationListProps {
  grouping: Grouping;
  renderRow(id: string, place: RowPlace): ReactNode;
  onRegroup(grouping: Grouping): void;
  /** The box the list scrolls in (null until it is mounted). */
  scrollElement: HTMLElement | null;
  /** Rows that must stay mounted while out of view (being renamed, its colour picker open). */
  keptIds: readonly (string | null)[];
  /** Brought into view when it changes. */
  activeId: string | null;
}

// The drawn heights of a row, the focus line and an empty drop zone, until measured.
const ESTIMATES: Record<string, number> = { [FOCUS_LINE_ID]: 13, [ABOVE_EMPTY_ID]: 32, [BELOW_EMPTY_ID]: 32 };
const ROW_HEIGHT = 36;
const LIST_PADDING = 4;

/** Rows above the focus line, the line, rows below; a drag may cross the line. Only rows in view are mounted. */
export function SortableConversationList(props: SortableConversationListProps) {
  const { grouping, renderRow, onRegroup, scrollElement, keptIds, activeId } = props;
  // A press turns into a drag only after 5 pixels, so clicks and double-clicks stay clicks.
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 5 } }));
  const entries = useMemo(() => drawnSequence(grouping), [grouping]);
  const sortableIds = useMemo(() => sortableSequence(grouping), [grouping]);
  const draggingId = useRef<string | null>(null);
  // The same functions while the list is the same: the virtual list works out every
  // row's place again whenever they change, which costs the whole list's length.
  const getKey = useCallback((index: number) => entries[index]!, [entries]);
  const estimateSize = useCallback((index: number) => ESTIMATES[entries[index]!] ?? ROW_HEIGHT, [entries]);

  const rows = useVirtualRows({
    count: entries.length,
    getKey,
    getScrollElement: () => scrollElement,
    estimateSize,
    padding: LIST_PADDING,
    keptIndexes: () => [draggingId.current, ...keptIds].map((id) => (id === null ? -1 : entries.indexOf(id))),
  });

  // The chosen conversation is shown, wherever the list was scrolled.
  useEffect(() => {
    const index = activeId === null ? -1 : entries.indexOf(activeId);
    if (index >= 0) rows.scrollToIndex(index, { align: 'auto' });
    // Only a change of the active conversation scrolls; a reorder leaves the view where it is.
  }, [activeId, rows]);

  const onDragEnd = ({ active, over }: DragEndEvent) => {
    draggingId.current = null;
    const plan = planDrop(grouping, String(active.id), over ? String(over.id) : null);
    if (plan) onRegroup(plan);
  };

  const drawn = rows.getVirtualItems();
  return (
    <DndContext
      sensors={sensors}
      collisionDetection={closestCenter}
      onDragStart={({ active }) => (draggingId.current = String(active.id))}
      onDragCancel={() => (draggingId.current = null)}
      onDragEnd={onDragEnd}
    >
      <SortableContext items={sortableIds} strategy={verticalListSortingStrategy}>
        <ul className="conversation-list" style={spacerPadding(drawn, rows.getTotalSize())}>
          {drawnEntries(drawn).map((entry) => {
            if (entry.kind === 'gap') return <li key={entry.key} aria-hidden="true" style={{ height: entry.size }} />;
            const id = entries[entry.index]!;
            const place = { index: entry.index, measure: rows.measureElement };
            if (id === FOCUS_LINE_ID) return <FocusLine key={id} place={place} />;
            if (id === ABOVE_EMPTY_ID || id === BELOW_EMPTY_ID) return <EmptyZone key={id} id={id} place={place} />;
            return renderRow(id, place);
          })}
        </ul>
      </SortableContext>
    </DndContext>
  );
}

/** One ref for dnd-kit and the virtual list's measuring. */
export function usePlacedRef(setNodeRef: (element: HTMLElement | null) => void, place: RowPlace | undefined) {
  const measure = place?.measure;
  return useCallback(
    (element: HTMLElement | null) => {
      setNodeRef(element);
      measure?.(element);
    },
    [setNodeRef, measure],
  );
}

function FocusLine({ place }: { place: RowPlace }) {
  const { setNodeRef, transform, transition } = useSortable({
    id: FOCUS_LINE_ID,
    disabled: { draggable: true, droppable: false },
  });
  return (
    <li
      ref={usePlacedRef(setNodeRef, place)}
      data-index={place.index}
      className="focus-line"
      role="separator"
      data-drop-id={FOCUS_LINE_ID}
      style={{ transform: CSS.Translate.toString(transform), transition }}
    />
  );
}

function EmptyZone({ id, place }: { id: string; place: RowPlace }) {
  const { setNodeRef, isOver } = useDroppable({ id });
  return (
    <li
      ref={usePlacedRef(setNodeRef, place)}
      data-index={place.index}
      className={isOver ? 'conversation-drop-zone is-over' : 'conversation-drop-zone'}
      data-drop-id={id}
      aria-hidden="true"
    />
  );
}
