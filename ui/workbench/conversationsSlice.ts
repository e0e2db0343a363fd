// Conversations: loading a database into the store, the active conversation and
// its draft, and every conversation action. Each asynchronous action notes the
// database epoch and its sequences before it waits and drops its result silently
// when they moved: a late result never overrides a newer choice.
import type { StateCreator } from 'zustand';
import {
  conversationRepo,
  currentDatabase,
  currentDatabaseName,
  messageRepo,
  parkedRepo,
  type CorpusDatabase,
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
  rebuildDrafts,
  type DraftMap,
} from './conversationRules';
import { createActionContexts, type ActionContext } from './actionContext';
import { loadDatabase } from './loadDatabase';
import type { WorkbenchKernel } from './kernel';
import type { WorkbenchState } from './workbenchStore';

export const DEFAULT_CONVERSATION_TITLE = '新对话';

export interface ConversationsSlice {
  ready: boolean;
  dbEpoch: number;
  conversations: Conversation[];
  messages: Message[];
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

async function activeLists(id: string, db: CorpusDatabase): Promise<[Message[], ParkedItem[]]> {
  return Promise.all([messageRepo.listByConversation(id, db), parkedRepo.listByConversation(id, db)]);
}

export function createConversationsSlice(kernel: Kernel): StateCreator<WorkbenchState, [], [], ConversationsSlice> {
  return (set, get) => {
    const contexts = createActionContexts(kernel, get, set);
    const editable = contexts.editable;
    const inStore = (id: string) => get().conversations.some((c) => c.id === id);
    const epochMoved = (epoch: number) => get().dbEpoch !== epoch;

    /**
     * Deletes, archives or restores a conversation in the mutation queue, then settles the
     * list and the active conversation. False when the database changed or a switch is running.
     */
    function changeListedConversation(
      change: () => Promise<unknown>,
      snapshot: DraftMap,
      epoch: number,
      db: CorpusDatabase,
    ): Promise<boolean> {
      return kernel.mutations.run(async () => {
        if (epochMoved(epoch) || kernel.switchingDepth > 0) return false;
        await change();
        const list = await conversationRepo.list(db);
        if (epochMoved(epoch)) return false;
        kernel.seq.conversations += 1;
        await settleAfterRemoval(list, snapshot, epoch, db);
        return true;
      });
    }

    /**
     * After a conversation left the open list: take the fresh list and, when the
     * active conversation is gone, open the topmost open one with its own draft.
     */
    async function settleAfterRemoval(list: Conversation[], snapshot: DraftMap, epoch: number, db: CorpusDatabase) {
      let next: string | null = null;
      let lists: [Message[], ParkedItem[]] = [[], []];
      if (!isOpenConversation(list, get().activeId)) {
        next = firstOpenConversationId(list);
        if (next) lists = await activeLists(next, db);
      }
      if (epochMoved(epoch)) return;
      const state = get();
      const drafts = rebuildDrafts(list, state, snapshot, kernel.drafts.pendingIn(currentDatabaseName()));
      if (isOpenConversation(list, state.activeId)) {
        set({ conversations: list, drafts });
        return;
      }
      const opened = firstOpenConversationId(list);
      const read = opened !== null && opened === next;
      set({
        conversations: list,
        drafts,
        activeId: opened,
        messages: read ? lists[0] : [],
        parked: read ? lists[1] : [],
        draft: opened ? (drafts[opened] ?? '') : '',
      });
    }

    const reloadConversations = (ctx: ActionContext) => ctx.reload('conversations', (db) => conversationRepo.list(db));

    async function updateAndReload(id: string, patch: Partial<Conversation>) {
      const ctx = contexts.note();
      await conversationRepo.update(id, patch, ctx.db);
      await reloadConversations(ctx);
    }

    return {
      ...conversationsInitialState(),

      init: () => loadDatabase(kernel, get, set),
      reloadAll: () => get().init(),

      flushDrafts: () => kernel.drafts.flush(),

      setDraft(text) {
        const { activeId, drafts } = get();
        if (!editable() || activeId === null) return;
        set({ draft: text, drafts: { ...drafts, [activeId]: text } });
        kernel.drafts.schedule(activeId, text);
      },

      async selectConversation(id) {
        const state = get();
        if (!editable() || id === state.activeId || !isOpenConversation(state.conversations, id)) return;
        const seq = ++kernel.seq.selection;
        const epoch = state.dbEpoch;
        const db = currentDatabase();
        kernel.drafts.flush().catch(() => undefined);
        const [messages, parked] = await activeLists(id, db);
        const now = get();
        if (kernel.seq.selection !== seq || epochMoved(epoch) || !now.ready) return;
        if (!isOpenConversation(now.conversations, id)) return;
        kernel.seq.selection += 1;
        set({ activeId: id, messages, parked, draft: now.drafts[id] ?? '' });
      },

      // A double click on "新建对话" makes one conversation, not two.
      createConversation(title = DEFAULT_CONVERSATION_TITLE) {
        return kernel.once.run('create', async () => {
          if (!editable()) return;
          const selection = ++kernel.seq.selection;
          kernel.seq.conversations += 1;
          const { dbEpoch: epoch, settings, drafts: snapshot } = get();
          const db = currentDatabase();
          const draft = initialDraft(settings.startWithOrderedList, settings.bottomPadNewlines);
          await kernel.drafts.flush().catch(() => undefined);
          const created = await kernel.mutations.run(async () => {
            if (epochMoved(epoch) || kernel.switchingDepth > 0) return null;
            const record = await conversationRepo.create(
              { title, selectedFixedVersionId: settings.lastUsedFixedVersionId },
              db,
            );
            // An empty initial draft needs no write: the record starts with one.
            if (draft !== '') await conversationRepo.saveDraft(record.id, draft, db);
            const list = await conversationRepo.list(db);
            return epochMoved(epoch) ? null : { id: record.id, list };
          });
          if (!created) return;
          kernel.seq.conversations += 1;
          const state = get();
          const drafts = {
            ...rebuildDrafts(created.list, state, snapshot, kernel.drafts.pendingIn(currentDatabaseName())),
            [created.id]: draft,
          };
          if (kernel.seq.selection !== selection) {
            set({ conversations: created.list, drafts });
            return;
          }
          kernel.seq.selection += 1;
          set({
            conversations: created.list,
            activeId: created.id,
            messages: [],
            parked: [],
            draft,
            drafts,
            justCreatedId: created.id,
            draftResetSeq: state.draftResetSeq + 1,
          });
        });
      },

      clearJustCreated() {
        set({ justCreatedId: null });
      },

      renameConversation: (id, title) => updateAndReload(id, { title }),
      setConversationColor: (id, color) => updateAndReload(id, { color }),
      setConversationTags: (id, tags) => updateAndReload(id, { tags }),

      async toggledPinConversation(id) {
        const found = get().conversations.find((c) => c.id === id);
        if (found) await updateAndReload(id, { pinned: !found.pinned });
      },

      async setConversationAboveLine(id, aboveLine) {
        const ctx = contexts.note();
        await conversationRepo.setAboveLine(id, aboveLine, ctx.db);
        await reloadConversations(ctx);
      },

      async setConversationFixedVersion(id, fixedVersionId) {
        const ctx = contexts.note();
        await conversationRepo.update(id, { selectedFixedVersionId: fixedVersionId }, ctx.db);
        if (!ctx.holdsDatabase()) return;
        await get().updateSettings({ lastUsedFixedVersionId: fixedVersionId });
        if (!ctx.holdsDatabase()) return;
        set({
          conversations: get().conversations.map((c) =>
            c.id === id ? { ...c, selectedFixedVersionId: fixedVersionId } : c,
          ),
        });
      },

      async deleteConversation(id) {
        if (!editable() || !inStore(id)) return;
        kernel.seq.selection += 1;
        kernel.seq.conversations += 1;
        const { dbEpoch: epoch, drafts: snapshot } = get();
        const db = currentDatabase();
        const signedIn = kernel.hooks.isSignedIn();
        if (id === get().activeId) {
          // Its pending text is going away with it; let writes already queued land first.
          kernel.drafts.cancel();
          await kernel.drafts.idle();
        } else {
          await kernel.drafts.flush().catch(() => undefined);
        }
        const done = await changeListedConversation(() => conversationRepo.remove(id, db), snapshot, epoch, db);
        if (!done || epochMoved(epoch)) return;
        get().showToast(signedIn ? '本地已永久删除，正在删除云端副本' : '本地已永久删除', 'info');
        await kernel.hooks.onConversationsDeleted(true);
      },

      async setConversationArchived(id, archived) {
        if (!editable() || !inStore(id)) return;
        kernel.seq.selection += 1;
        kernel.seq.conversations += 1;
        const { dbEpoch: epoch, drafts: snapshot } = get();
        const db = currentDatabase();
        try {
          await kernel.drafts.flush();
        } catch (error) {
          const state = get();
          if (state.ready && !epochMoved(epoch) && state.activeId !== null) {
            kernel.drafts.schedule(state.activeId, state.draft);
          }
          throw error;
        }
        const done = await changeListedConversation(
          () => conversationRepo.update(id, { archived }, db),
          snapshot,
          epoch,
          db,
        );
        if (!done || epochMoved(epoch)) return;
        get().showToast(archived ? '已归档，可在设置中恢复' : '已恢复对话', 'info');
      },

      async reorderConversations(above, below) {
        const list = get().conversations;
        const grouping = knownOpenGrouping(list, { above, below });
        kernel.seq.conversations += 1;
        set({ conversations: applyGrouping(list, grouping) });
        await conversationRepo.reorder(grouping.above, grouping.below, currentDatabase());
      },

      async moveConversation(id, direction) {
        const plan = planMove(get().conversations, id, direction);
        if (plan) await get().reorderConversations(plan.above, plan.below);
      },
    };
  };
}
