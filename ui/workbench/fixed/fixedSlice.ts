// Store actions on the fixed-content pool. The pool is shared by every
// conversation of a database and its actions have no guard: each writes through
// the repository and then reads the pool back.
import type { StateCreator } from 'zustand';
import { conversationRepo, fixedVersionRepo, settingsRepo } from '../../store';
import type { WorkbenchKernel } from '../kernel';
import { copyFailureMessage, copyText } from '../send';
import type { WorkbenchState } from '../workbenchStore';
import type { FixedVersionChanges } from './versionEdit';

export const FIXED_COPIED = '已复制固定内容';

export interface FixedSlice {
  createFixedVersion(name: string, content: string): Promise<void>;
  updateFixedVersion(id: string, changes: FixedVersionChanges): Promise<void>;
  /** Conversations and the default of new conversations that used it fall back to none. */
  deleteFixedVersion(id: string): Promise<void>;
  copyFixedContent(id: string): Promise<void>;
  reorderFixedVersions(ids: string[]): Promise<void>;
}

export function createFixedSlice(kernel: WorkbenchKernel): StateCreator<WorkbenchState, [], [], FixedSlice> {
  return (set, get) => {
    const reloadPool = async () => set({ fixedVersions: await fixedVersionRepo.list() });

    return {
      async createFixedVersion(name, content) {
        await fixedVersionRepo.create(name, content);
        await reloadPool();
      },

      async updateFixedVersion(id, changes) {
        await fixedVersionRepo.update(id, changes);
        await reloadPool();
      },

      async deleteFixedVersion(id) {
        await fixedVersionRepo.remove(id);
        // The cascade touched conversations and settings too; show all three together.
        kernel.seq.conversations += 1;
        const [fixedVersions, conversations, settings] = await Promise.all([
          fixedVersionRepo.list(),
          conversationRepo.list(),
          settingsRepo.get(),
        ]);
        set({ fixedVersions, conversations, settings });
      },

      async copyFixedContent(id) {
        const version = get().fixedVersions.find((v) => v.id === id);
        if (!version) return;
        try {
          await copyText(version.content);
        } catch (error) {
          get().showToast(copyFailureMessage(error), 'error');
          return;
        }
        get().showToast(FIXED_COPIED, 'success');
      },

      async reorderFixedVersions(ids) {
        await fixedVersionRepo.reorder(ids);
        await reloadPool();
      },
    };
  };
}
