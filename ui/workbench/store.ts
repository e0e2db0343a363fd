// The workbench store: one Zustand store built from feature slices. The factory
// gives every test a fresh store with its own bookkeeping; the app uses one.
import { create, type StoreApi, type UseBoundStore } from 'zustand';
import { createPolishSlice, type PolishSlice } from '../polish/task';
import { conversationRepo, currentDatabase, currentDatabaseName, type CorpusDatabase } from '../store';
import { createConversationsSlice, type ConversationsSlice } from './conversationsSlice';
import { createFixedSlice, type FixedSlice } from './fixed';
import { createKernel, type WorkbenchKernel } from './kernel';
import { createLayoutSlice, type LayoutSlice } from './layout';
import { createRightColumnSlice, type RightColumnSlice } from './rightColumn';
import { createSearchSlice, type SearchSlice } from './search/searchSlice';
import { createSendSlice, type SendSlice } from './send';
import { createSettingsSlice, type SettingsSlice } from './settingsSlice';
import { createToastsSlice, type ToastsSlice } from './toastsSlice';

export type WorkbenchState = ConversationsSlice &
  SettingsSlice &
  ToastsSlice &
  FixedSlice &
  RightColumnSlice &
  SendSlice &
  SearchSlice &
  LayoutSlice &
  PolishSlice;

export type WorkbenchStore = UseBoundStore<StoreApi<WorkbenchState>> & {
  kernel: WorkbenchKernel;
};

export function createWorkbenchStore(): WorkbenchStore {
  const kernel = createKernel<CorpusDatabase>({
    currentTarget: () => ({ db: currentDatabase(), name: currentDatabaseName() }),
    writeDraft: (id, text, db) => conversationRepo.saveDraft(id, text, db),
  });
  const store = create<WorkbenchState>()((...a) => ({
    ...createConversationsSlice(kernel)(...a),
    ...createSettingsSlice()(...a),
    ...createToastsSlice(kernel)(...a),
    ...createFixedSlice(kernel)(...a),
    ...createRightColumnSlice(kernel)(...a),
    ...createSendSlice(kernel)(...a),
    ...createSearchSlice()(...a),
    ...createLayoutSlice()(...a),
    ...createPolishSlice(kernel)(...a),
  }));
  return Object.assign(store, { kernel });
}

export const useWorkbench = createWorkbenchStore();
