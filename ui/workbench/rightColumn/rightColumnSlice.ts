// Store actions on parked items (of the active conversation) and favourites (of
// the whole database). Each notes the database, its epoch and, for parked items,
// the active conversation before it waits; a result whose context moved is
// dropped silently, while the dialogs' stale-context failures carry a message.
import type { StateCreator } from 'zustand';
import { favoriteRepo, parkedRepo } from '../../store';
import { createActionContexts, type ActionContext } from '../actionContext';
import type { WorkbenchKernel } from '../kernel';
import { createCommitSteps } from '../send/commitSteps';
import type { WorkbenchState } from '../workbenchStore';
import { appendToDraft } from './appendToDraft';
import { CONVERSATION_SWITCHED_EDIT } from './messages';
import {
  createFavoriteRefusal,
  createParkedRefusal,
  favoritesInOrder,
  mayChangeFavorites,
  mayChangeParked,
  mayEditParked,
  type ColumnGate,
  type CreateParkedContext,
} from './rules';

export interface EditParkedContext {
  title: string;
  conversationId: string;
  dbEpoch: number;
}

export type FavoriteChanges = { title?: string; content?: string };

export interface RightColumnSlice {
  createParked(context: CreateParkedContext): Promise<void>;
  backfillParked(id: string): Promise<void>;
  editParked(id: string, content: string, context?: EditParkedContext): Promise<void>;
  setParkedTitle(id: string, title: string): Promise<void>;
  deleteParked(id: string): Promise<void>;
  togglePinParked(id: string): Promise<void>;
  reorderParked(ids: string[]): Promise<void>;
  createFavorite(title: string, content: string, dbEpoch?: number): Promise<void>;
  updateFavorite(id: string, changes: FavoriteChanges): Promise<void>;
  deleteFavorite(id: string): Promise<void>;
  reorderFavorites(ids: string[]): Promise<void>;
}

type Noted = ActionContext;

export function createRightColumnSlice(
  kernel: WorkbenchKernel,
): StateCreator<WorkbenchState, [], [], RightColumnSlice> {
  return (set, get) => {
    const contexts = createActionContexts(kernel, get, set);
    const { replaceDraft } = createCommitSteps(kernel, get, set);
    const gate = (): ColumnGate => {
      const { ready, dbEpoch, activeId } = get();
      return { ready, dbEpoch, activeId, switching: kernel.switchingDepth > 0 };
    };
    const note = contexts.note;
    const findParked = (id: string) => get().parked.find((p) => p.id === id);

    /** Reads the conversation's items back when nothing moved, and shows them if still so. */
    async function reloadParked(conversationId: string, n: Noted) {
      if (get().activeId !== conversationId) return;
      await n.reload('parked', (db) => parkedRepo.listByConversation(conversationId, db));
    }

    const reloadFavorites = (n: Noted) => n.reload('favorites', (db) => favoriteRepo.list(db));

    /** Runs a card action on the active conversation's items, then reads them back. */
    async function changeParked(write: (n: Noted) => Promise<void>) {
      const conversationId = get().activeId;
      if (!mayChangeParked(gate()) || conversationId === null) return;
      const n = note();
      await write(n);
      await reloadParked(conversationId, n);
    }

    return {
      async createParked(context) {
        const refusal = createParkedRefusal(gate(), context);
        if (refusal) throw new Error(refusal);
        const n = note();
        await parkedRepo.create(context.conversationId, context.content, context.title.trim(), n.db);
        await reloadParked(context.conversationId, n);
      },

      async backfillParked(id) {
        const item = findParked(id);
        const ctx = contexts.beginOnConversation();
        if (!mayChangeParked(gate()) || !item || !ctx) return;
        // The draft is written before the item goes, so the text is never only in memory.
        await replaceDraft(ctx, appendToDraft(get().draft, item.content));
        await parkedRepo.remove(id, ctx.db);
        await reloadParked(ctx.activeId, ctx);
      },

      async editParked(id, content, context) {
        const epoch = context ? context.dbEpoch : get().dbEpoch;
        const conversationId = context ? context.conversationId : get().activeId;
        const state = { conversationIds: get().conversations.map((c) => c.id), parked: get().parked };
        if (!mayEditParked(gate(), state, id, epoch, conversationId) || conversationId === null) {
          if (context) throw new Error(CONVERSATION_SWITCHED_EDIT);
          return;
        }
        const n = note();
        await parkedRepo.update(id, context ? { content, title: context.title.trim() } : { content }, n.db);
        await reloadParked(conversationId, n);
      },

      async setParkedTitle(id, title) {
        if (!findParked(id)) return;
        await changeParked((n) => parkedRepo.update(id, { title: title.trim() }, n.db));
      },

      async deleteParked(id) {
        await changeParked((n) => parkedRepo.remove(id, n.db));
      },

      async togglePinParked(id) {
        const item = findParked(id);
        if (!item) return;
        await changeParked((n) => parkedRepo.update(id, { pinned: !item.pinned }, n.db));
      },

      async reorderParked(ids) {
        // The list moves when it is read back; pinned items stay on top.
        await changeParked((n) => parkedRepo.reorder(ids, n.db));
      },

      async createFavorite(title, content, dbEpoch) {
        const refusal = createFavoriteRefusal(gate(), dbEpoch ?? get().dbEpoch);
        if (refusal) throw new Error(refusal);
        const n = note();
        await favoriteRepo.create(title.trim(), content, n.db);
        await reloadFavorites(n);
      },

      async updateFavorite(id, changes) {
        if (!mayChangeFavorites(gate())) return;
        const n = note();
        const patch = changes.title === undefined ? changes : { ...changes, title: changes.title.trim() };
        await favoriteRepo.update(id, patch, n.db);
        await reloadFavorites(n);
      },

      async deleteFavorite(id) {
        if (!mayChangeFavorites(gate())) return;
        const n = note();
        await favoriteRepo.remove(id, n.db);
        await reloadFavorites(n);
      },

      async reorderFavorites(ids) {
        if (!mayChangeFavorites(gate())) return;
        const n = note();
        // The list moves at once; a read still in flight must not put it back.
        kernel.seq.favorites += 1;
        set({ favorites: favoritesInOrder(get().favorites, ids) });
        await favoriteRepo.reorder(ids, n.db);
        await reloadFavorites(n);
      },
    };
  };
}
