// Conversations: loading a database into the store, the active conversation and
// its draft, and every conversation action. Each asynchronous action notes its
// context before it waits and drops its result silently when it moved: a late
// result never overrides a newer choice. An action shows the one record it
// changed in the list rather than reading every record again.
import type { StateCreator } from 'zustand';
import {
  conversationRepo,
  type Conversation,
  type Favorite,
  type FixedVersion,
  type Message,
  type ParkedItem,
} from '../store';
import {
  applyGrouping,
  firstOpenConversationId,
  initialDraft,
  isOpenConversation,
  knownOpenGrouping,
  planMove,
  withConversation,
  type DraftMap,
} from './conversationRules';
import { createActionContexts, type ActionContext } from './actionContext';
import { loadDatabase } from './loadDatabase';
import { completeHistory, readOpenedLists, readWholeLists, type OpenedLists } from './messageHistory';
import type { WorkbenchKernel } from './kernel';
import type { WorkbenchState } from './workbenchStore';

export const DEFAULT_CONVERSATION_TITLE = '新对话';

export interface ConversationsSlice {
  ready: boolean;
  dbEpoch: number;
  conversations: Conversation[];
  messages: Message[];
  /** False while `messages` holds only the latest messages; the whole history is being read. */
  messagesComplete: boolean;
  parked: ParkedItem[];
  fixedVersions: FixedVersion[];
  favorites: Favorite[];
  activeId: string | null;
  draft: string;
  drafts: DraftMap;
  justCreatedId: string | null;
  draftResetSeq: number;

  init(): Promise<void>;
  reloadAll(): Promise<void>;
  setDraft(text: string): void;
  /** Writes the scheduled draft save now, without its 400 ms of quiet. */
  flushDrafts(): Promise<void>;
  selectConversation(id: string): Promise<void>;
  createConversation(title?: string): Promise<void>;
  clearJustCreated(): void;
  renameConversation(id: string, title: string): Promise<void>;
  deleteConversation(id: string): Promise<void>;
  setConversationArchived(id: string, archived: boolean): Promise<void>;
  toggledPinConversation(id: string): Promise<void>;
  setConversationColor(id: string, color: string): Promise<void>;
  setConversationTags(id: string, tags: string[]): Promise<void>;
  setConversationFixedVersion(id: string, fixedVersionId: string | null): Promise<void>;
  reorderConversations(above: string[], below: string[]): Promise<void>;
  moveConversation(id: string, direction: 'up' | 'down'): Promise<void>;
  setConversationAboveLine(id: string, aboveLine: boolean): Promise<void>;
}

type Kernel = WorkbenchKernel;

type ConversationsData = Omit<ConversationsSlice, { [K in keyof ConversationsSlice]: ConversationsSlice[K] extends (...args: never[]) => unknown ? K : never }[keyof ConversationsSlice]>;

export function conversationsInitialState(): ConversationsData {
  return {
    ready: false,
    dbEpoch: 0,
    conversations: [],
    messages: [],
    messagesComplete: true,
    parked: [],
    fixedVersions: [],
    favorites: [],
    activeId: null,
    draft: '',
    drafts: {},
    justCreatedId: null,
    draftResetSeq: 0,
  };
}

export function createConversationsSlice(kernel: Kernel): StateCreator<WorkbenchState, [], [], ConversationsSlice> {
  return (set, get) => {
    const contexts = createActionContexts(kernel, get, set);
    const editable = contexts.editable;
    const inStore = (id: string) => get().conversations.some((c) => c.id === id);
    /** Reads the rest of the active conversation's history when it shows only its latest messages. */
    const fillHistory = () => void completeHistory(kernel, contexts.note(), get, set).catch(() => undefined);

    /** Reads back the one conversation an action wrote and shows it in its place in the list. */
    async function showStored(ctx: ActionContext, id: string): Promise<void> {
      const record = await conversationRepo.get(id, ctx.db);
      ctx.patch('conversations', (list) => withConversation(list, id, record));
    }

    async function updateAndShow(id: string, patch: Partial<Conversation>) {
      const ctx = contexts.note();
      await conversationRepo.update(id, patch, ctx.db);
      await showStored(ctx, id);
    }

    /**
     * Deletes, archives or restores a conversation in the mutation queue, then shows
     * the list and, when the active conversation left it, opens the topmost open one
     * with its own draft. False when the context moved or a switch is running.
     */
    function changeListedConversation(ctx: ActionContext, id: string, change: () => Promise<unknown>, removed: boolean) {
      return kernel.mutations.run(async () => {
        if (!ctx.holdsDatabase() || !editable()) return false;
        await change();
        const record = removed ? undefined : await conversationRepo.get(id, ctx.db);
        if (!ctx.holdsDatabase()) return false;
        const predicted = withConversation(get().conversations, id, record);
        let opening: string | null = null;
        let lists: OpenedLists | null = null;
        if (!isOpenConversation(predicted, get().activeId)) {
          opening = firstOpenConversationId(predicted);
          if (opening) lists = await readWholeLists(opening, ctx.db);
        }
        return ctx.patch(
          'conversations',
          (list) => withConversation(list, id, record),
          (list) => settledSelection(list, id, removed, opening, lists),
        );
      });
    }

    /** The drafts and, when the active conversation is no longer open, the one opened in its place. */
    function settledSelection(
      list: Conversation[],
      id: string,
      removed: boolean,
      opening: string | null,
      lists: OpenedLists | null,
    ): Partial<WorkbenchState> {
      const state = get();
      // Only a removal changes the drafts: an archive keeps the map (of every conversation) as it is.
      let drafts = state.drafts;
      if (removed && id in drafts) {
        const { [id]: _removed, ...rest } = drafts;
        drafts = rest;
      }
      if (isOpenConversation(list, state.activeId)) return { drafts };
      const opened = firstOpenConversationId(list);
      const read = opened !== null && opened === opening && lists !== null;
      return {
        drafts,
        activeId: opened,
        messages: read ? lists.messages : [],
        messagesComplete: true,
        parked: read ? lists.parked : [],
        draft: opened ? (drafts[opened] ?? '') : '',
      };
    }

    return {
      ...conversationsInitialState(),

      async init() {
        let loading = loadDatabase(kernel, contexts.note(), get, set);
        kernel.latestLoad = loading;
        await loading;
        fillHistory();
        // A load overtaken by a newer one returns without showing anything: the caller
        // (an import, a sync) may say "done" only once the newest load shows the lists.
        while (kernel.latestLoad !== loading) {
          loading = kernel.latestLoad;
          await loading.catch(() => undefined);
        }
      },
      reloadAll: () => get().init(),

      flushDrafts: () => kernel.drafts.flush(),

      setDraft(text) {
        const { activeId, drafts } = get();
        if (!editable() || activeId === null) return;
        set({ draft: text, drafts: { ...drafts, [activeId]: text } });
        kernel.drafts.schedule(activeId, text);
      },

      async selectConversation(id) {
        const ctx = contexts.begin();
        if (!ctx || id === ctx.activeId || !isOpenConversation(get().conversations, id)) return;
        const seq = ++kernel.seq.selection;
        kernel.drafts.flush().catch(() => undefined);
        const lists = await readOpenedLists(id, ctx.db);
        const now = get();
        if (kernel.seq.selection !== seq || !ctx.holdsDatabase()) return;
        if (!isOpenConversation(now.conversations, id)) return;
        kernel.seq.selection += 1;
        set({ activeId: id, ...lists, draft: now.drafts[id] ?? '' });
        fillHistory();
      },

      // A double click on "新建对话" makes one conversation, not two.
      createConversation(title = DEFAULT_CONVERSATION_TITLE) {
        return kernel.once.run('create', async () => {
          const ctx = contexts.begin();
          if (!ctx) return;
          const selection = ++kernel.seq.selection;
          const { settings } = get();
          const draft = initialDraft(settings.startWithOrderedList, settings.bottomPadNewlines);
          await kernel.drafts.flush().catch(() => undefined);
          const created = await kernel.mutations.run(async () => {
            if (!ctx.holdsDatabase() || !editable()) return null;
            const record = await conversationRepo.create(
              { title, selectedFixedVersionId: settings.lastUsedFixedVersionId },
              ctx.db,
            );
            // An empty initial draft needs no write: the record starts with one.
            if (draft !== '') await conversationRepo.saveDraft(record.id, draft, ctx.db);
            return { ...record, draft };
          });
          if (!created) return;
          const chosen = kernel.seq.selection === selection;
          if (chosen) kernel.seq.selection += 1;
          ctx.patch(
            'conversations',
            (list) => withConversation(list, created.id, created),
            () => {
              const drafts = { ...get().drafts, [created.id]: draft };
              if (!chosen) return { drafts };
              return {
                activeId: created.id,
                messages: [],
                messagesComplete: true,
                parked: [],
                draft,
                drafts,
                justCreatedId: created.id,
                draftResetSeq: get().draftResetSeq + 1,
              };
            },
          );
        });
      },

      clearJustCreated() {
        set({ justCreatedId: null });
      },

      renameConversation: (id, title) => updateAndShow(id, { title }),
      setConversationColor: (id, color) => updateAndShow(id, { color }),
      setConversationTags: (id, tags) => updateAndShow(id, { tags }),

      async toggledPinConversation(id) {
        const found = get().conversations.find((c) => c.id === id);
        if (found) await updateAndShow(id, { pinned: !found.pinned });
      },

      async setConversationAboveLine(id, aboveLine) {
        const ctx = contexts.note();
        await conversationRepo.setAboveLine(id, aboveLine, ctx.db);
        await showStored(ctx, id);
      },

      async setConversationFixedVersion(id, fixedVersionId) {
        const ctx = contexts.note();
        await conversationRepo.update(id, { selectedFixedVersionId: fixedVersionId }, ctx.db);
        if (!ctx.holdsDatabase()) return;
        await get().updateSettings({ lastUsedFixedVersionId: fixedVersionId });
        await showStored(ctx, id);
      },

      async deleteConversation(id) {
        const ctx = contexts.begin();
        if (!ctx || !inStore(id)) return;
        kernel.seq.selection += 1;
        const signedIn = kernel.hooks.isSignedIn();
        if (id === ctx.activeId) {
          // Its pending text is going away with it; let writes already queued land first.
          kernel.drafts.cancel();
          await kernel.drafts.idle();
        } else {
          await kernel.drafts.flush().catch(() => undefined);
        }
        const done = await changeListedConversation(ctx, id, () => conversationRepo.remove(id, ctx.db), true);
        if (!done || !ctx.holdsDatabase()) return;
        get().showToast(signedIn ? '本地已永久删除，正在删除云端副本' : '本地已永久删除', 'info');
        await kernel.hooks.onConversationsDeleted(true);
      },

      async setConversationArchived(id, archived) {
        const ctx = contexts.begin();
        if (!ctx || !inStore(id)) return;
        kernel.seq.selection += 1;
        try {
          await kernel.drafts.flush();
        } catch (error) {
          const state = get();
          if (ctx.holdsDatabase() && state.activeId !== null) kernel.drafts.schedule(state.activeId, state.draft);
          throw error;
        }
        const done = await changeListedConversation(
          ctx,
          id,
          () => conversationRepo.update(id, { archived }, ctx.db),
          false,
        );
        if (!done || !ctx.holdsDatabase()) return;
        get().showToast(archived ? '已归档，可在设置中恢复' : '已恢复对话', 'info');
      },

      async reorderConversations(above, below) {
        const ctx = contexts.note();
        const grouping = knownOpenGrouping(get().conversations, { above, below });
        // Archived rows stay behind the regrouped open ones, where a reload would interleave them unseen.
        ctx.patch('conversations', (list) => applyGrouping(list, grouping));
        await conversationRepo.reorder(grouping.above, grouping.below, ctx.db);
      },

      async moveConversation(id, direction) {
        const plan = planMove(get().conversations, id, direction);
        if (plan) await get().reorderConversations(plan.above, plan.below);
      },
    };
  };
}
