// The store emptied for a database switch, composed from each slice's initial
// state: nothing of the old database stays on screen. Toasts, full screen and
// the typed search text stay; the draft reset counter keeps counting.
import { conversationsInitialState } from './conversationsSlice';
import { composeInitialState } from './layout/layoutSlice';
import { polishInitialState } from './polishSlice';
import { searchHighlightInitialState } from './search/searchSlice';
import { settingsInitialState } from './settingsSlice';
import type { WorkbenchState } from './workbenchStore';

export function emptyWorkbenchState(current: Pick<WorkbenchState, 'dbEpoch' | 'draftResetSeq'>): Partial<WorkbenchState> {
  return {
    ...conversationsInitialState(),
    dbEpoch: current.dbEpoch + 1,
    draftResetSeq: current.draftResetSeq,
    ...settingsInitialState(),
    ...searchHighlightInitialState(),
    ...composeInitialState(),
    ...polishInitialState(),
  };
}
