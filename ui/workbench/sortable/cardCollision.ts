import { closestCorners, pointerWithin, rectIntersection, type CollisionDetection } from '@dnd-kit/core';

/**
 * The drop target of a dragged card: the card under the pointer, else the one
 * it overlaps most, else the one with the nearest corners. The dragged card
 * itself is never a target.
 */
export const cardCollision: CollisionDetection = (args) => {
  const others = { ...args, droppableContainers: args.droppableContainers.filter((c) => c.id !== args.active.id) };
  const underPointer = pointerWithin(others);
  if (underPointer.length > 0) return underPointer;
  const overlapping = rectIntersection(others);
  if (overlapping.length > 0) return overlapping;
  return closestCorners(others);
};

/** The ids after moving `activeId` to the index of `overId`, or null when nothing moves. */
export function reorderedIds(ids: readonly string[], activeId: string, overId: string | null): string[] | null {
  if (overId === null || overId === activeId) return null;
  const from = ids.indexOf(activeId);
  const to = ids.indexOf(overId);
  if (from < 0 || to < 0) return null;
  const next = ids.slice();
  next.splice(from, 1);
  next.splice(to, 0, activeId);
  return next;
}
