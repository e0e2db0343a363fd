// Store actions on the fixed-content pool. The pool is shared by every
// conversation of a database and its actions have no editing guard: each writes
// through the repository to the database noted at its start and reads the pool
// back, shown only while that database is still the one shown.
import type { StateCreator } from 'zustand';
import { conversationRepo, fixedVersionRepo, settingsRepo } from '../../store';
import { createActionContexts, type ActionContext } from '../actionContext';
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
    const contexts = createActionContexts(kernel, get, set);
    /** Reads the pool back from the database the action wrote to, and shows it if that is still the one shown. */
    const reloadPool = async (ctx: ActionContext) => {
      const fixedVersions = await fixedVersionRepo.list(ctx.db);
      if (ctx.holdsDatabase()) set({ fixedVersions });
    };

    return {
      async createFixedVersion(name, content) {
        const ctx = contexts.note();
        await fixedVersionRepo.create(name, content, ctx.db);
        await reloadPool(ctx);
      },

      async updateFixedVersion(id, changes) {
        const ctx = contexts.note();
        await fixedVersionRepo.update(id, changes, ctx.db);
        await reloadPool(ctx);
      },

      async deleteFixedVersion(id) {
        const ctx = contexts.note();
        await fixedVersionRepo.remove(id, ctx.db);
        // The cascade touched conversations and settings too; show all three together.
        kernel.seq.conversations += 1;
        const [fixedVersions, conversations, settings] = await Promise.all([
          fixedVersionRepo.list(ctx.db),
          conversationRepo.list(ctx.db),
          settingsRepo.get(ctx.db),
        ]);
        if (ctx.holdsDatabase()) set({ fixedVersions, conversations, settings });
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
        const ctx = contexts.note();
        await fixedVersionRepo.reorder(ids, ctx.db);
        await reloadPool(ctx);
      },
    };
  };
}
