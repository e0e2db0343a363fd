// Where a dragged conversation row lands. The sortable sequence is the rows above
// the focus line, the line itself, then the rows below; each empty group is
// replaced by a drop zone of its own.
import type { Grouping } from '../conversationRules';

export const FOCUS_LINE_ID = '__focus_line__';
export const ABOVE_EMPTY_ID = '__above_empty__';
export const BELOW_EMPTY_ID = '__below_empty__';

export function sortableSequence({ above, below }: Grouping): string[] {
  return [...above, FOCUS_LINE_ID, ...below];
}

/** What the list draws, top to bottom: each empty group is its drop zone. */
export function drawnSequence({ above, below }: Grouping): string[] {
  return [
    ...(above.length > 0 ? above : [ABOVE_EMPTY_ID]),
    FOCUS_LINE_ID,
    ...(below.length > 0 ? below : [BELOW_EMPTY_ID]),
  ];
}

/** The grouping after a drop, or null when the drop changes nothing. */
export function planDrop(grouping: Grouping, dragged: string, target: string | null): Grouping | null {
  if (target === null || target === dragged || dragged === FOCUS_LINE_ID) return null;
  const without = (ids: string[]) => ids.filter((id) => id !== dragged);
  if (target === ABOVE_EMPTY_ID) return { above: [dragged], below: without(grouping.below) };
  if (target === BELOW_EMPTY_ID) return { above: without(grouping.above), below: [dragged] };
  const sequence = sortableSequence(grouping);
  const from = sequence.indexOf(dragged);
  const to = sequence.indexOf(target);
  if (from < 0 || to < 0) return null;
  sequence.splice(from, 1);
  sequence.splice(to, 0, dragged);
  const line = sequence.indexOf(FOCUS_LINE_ID);
  return { above: sequence.slice(0, line), below: sequence.slice(line + 1) };
}
