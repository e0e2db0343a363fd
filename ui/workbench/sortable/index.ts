export { SortableList } from './SortableList';
export { cardCollision, reorderedIds } from './cardCollision';
