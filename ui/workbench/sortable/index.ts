export { SortableList } from './SortableList';
export { cardCollision, reorderedIds } from './cardCollision';
export { DragHandle, useSortableCard } from './SortableCard';
