// The workbench store: one Zustand store built from feature slices. The factory
// gives every test a fresh store with its own bookkeeping; the app uses one,
// whose features register their hooks on `workbenchFeatures` at start-up.
import { create, type StoreApi, type UseBoundStore } from 'zustand';
import type { AccountSlice } from '../account/accountSlice';
import type { SyncSlice } from '../account/sync/syncSlice';
import { conversationRepo, currentDatabase, currentDatabaseName } from '../store';
import { accountPlaceholder, syncPlaceholder } from './accountPlaceholder';
import { createConversationsSlice, type ConversationsSlice } from './conversationsSlice';
import { createFeatureRegistry, withInertHooks, type WorkbenchHooks } from './featureHooks';
import { createFixedSlice, type FixedSlice } from './fixed/fixedSlice';
import { createKernel, type WorkbenchKernel } from './kernel';
import { createLayoutSlice, type LayoutSlice } from './layout/layoutSlice';
import { createPolishSlice, type PolishSlice } from './polishSlice';
import { createRightColumnSlice, type RightColumnSlice } from './rightColumn/rightColumnSlice';
import { createSearchSlice, type SearchSlice } from './search/searchSlice';
import { createSendSlice, type SendSlice } from './send/sendSlice';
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
  PolishSlice &
  // Installed by the account feature when the app starts (installAccount).
  AccountSlice &
  SyncSlice;

export type WorkbenchStore = UseBoundStore<StoreApi<WorkbenchState>> & {
  kernel: WorkbenchKernel;
};

export function createWorkbenchStore(hooks: Partial<WorkbenchHooks> = {}): WorkbenchStore {
  const features = withInertHooks(hooks);
  const kernel = createKernel(
    {
      currentTarget: () => ({ db: currentDatabase(), name: currentDatabaseName() }),
      nameOf: (db) => db.name,
      writeDraft: (id, text, db) => conversationRepo.saveDraft(id, text, db),
    },
    features,
  );
  const store = create<WorkbenchState>()((...a) => ({
    ...createConversationsSlice(kernel)(...a),
    ...createSettingsSlice()(...a),
    ...createToastsSlice(kernel)(...a),
    ...createFixedSlice(kernel)(...a),
    ...createRightColumnSlice(kernel)(...a),
    ...createSendSlice(kernel)(...a),
    ...createSearchSlice()(...a),
    ...createLayoutSlice()(...a),
    ...createPolishSlice(features)(...a),
    ...accountPlaceholder(),
    ...syncPlaceholder(),
  }));
  return Object.assign(store, { kernel });
}

/** The app's feature hooks: polishing, account and sync register theirs here. */
export const workbenchFeatures = createFeatureRegistry();

export const useWorkbench = createWorkbenchStore(workbenchFeatures.hooks);
