export { SortableList } from './SortableList';
export { cardCollision, reorderedIds } from './cardCollision';
export { DragHandle, useSortableCard } from './SortableCard';
export { useVirtualRows, type VirtualRows, type VirtualRowsOptions } from './useVirtualRows';
export { drawnEntries, spacerPadding, type DrawnEntry } from './virtualRows';
