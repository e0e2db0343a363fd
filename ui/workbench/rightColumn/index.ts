export { createRightColumnSlice, type EditParkedContext, type FavoriteChanges, type RightColumnSlice } from './rightColumnSlice';
export { RightColumn } from './RightColumn';
export { cardTitle } from './cardTitle';
export { appendToDraft } from './appendToDraft';
export { PARKED_HIGHLIGHT_MS } from './usePendingParkedScroll';
