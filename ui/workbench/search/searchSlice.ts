// Search state: the text as typed, the message chosen from the hits and the
// one-shot scroll request that the message area or the right column carries out.
import type { StateCreator } from 'zustand';
import type { WorkbenchState } from '../workbenchStore';
import type { SearchHit } from './searchCorpus';

export const DELETED_HIT_TOAST = '该对话已被删除，无法打开';

export type PendingScroll = { messageId: string } | { parkedId: string };

export interface SearchSlice {
  search: string;
  highlightMessageId: string | null;
  highlightQuery: string;
  pendingScroll: PendingScroll | null;
  setSearch(text: string): void;
  jumpToSearchHit(hit: SearchHit): Promise<void>;
  consumePendingScroll(): void;
}

/** The hit shown and the scroll asked for; emptied at a database switch (the typed text stays). */
export function searchHighlightInitialState(): Pick<SearchSlice, 'highlightMessageId' | 'highlightQuery' | 'pendingScroll'> {
  return { highlightMessageId: null, highlightQuery: '', pendingScroll: null };
}

export function createSearchSlice(): StateCreator<WorkbenchState, [], [], SearchSlice> {
  return (set, get) => ({
    search: '',
    ...searchHighlightInitialState(),

    setSearch(text) {
      if (text.trim() === '') set({ search: text, highlightMessageId: null, highlightQuery: '', pendingScroll: null });
      else set({ search: text });
    },

    async jumpToSearchHit(hit) {
      if (!get().conversations.some((c) => c.id === hit.conversationId)) {
        get().showToast(DELETED_HIT_TOAST, 'info');
        return;
      }
      const epoch = get().dbEpoch;
      await get().selectConversation(hit.conversationId);
      // The conversation could not be opened (deleted, archived) or the user
      // moved on meanwhile: a scroll into another conversation would miss.
      const state = get();
      if (state.dbEpoch !== epoch || state.activeId !== hit.conversationId) return;
      if (hit.kind === 'message' && hit.messageId) {
        set({
          highlightMessageId: hit.messageId,
          highlightQuery: state.search,
          pendingScroll: { messageId: hit.messageId },
        });
      } else if (hit.kind === 'parked' && hit.parkedId) {
        set({ pendingScroll: { parkedId: hit.parkedId } });
      } else {
        set({ pendingScroll: null });
      }
    },

    consumePendingScroll: () => set({ pendingScroll: null }),
  });
}
