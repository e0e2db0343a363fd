// `init`: loads the current database into the store. A reload of the same
// database keeps the user's place, the editor text and drafts not yet written;
// whatever the user changed while the load ran wins over what it read.
import { isOpenConversation, rebuildDrafts } from './conversationRules';
import type { ActionContext } from './actionContext';
import { readingLists, type WorkbenchKernel } from './kernel';
import { readLoadedView, takeStartupRead, type LoadedView } from './startupRead';
import type { WorkbenchState } from './workbenchStore';

type Get = () => WorkbenchState;
type Set = (partial: Partial<WorkbenchState>) => void;

export async function loadDatabase(kernel: WorkbenchKernel, ctx: ActionContext, get: Get, set: Set): Promise<void> {
  const initSeq = ++kernel.seq.init;
  const noted = { ...kernel.seq };
  const { dbName } = ctx;
  const snapshot = get().drafts;

  await kernel.drafts.flush().catch(() => undefined);
  const read = await readingLists(kernel, ['conversations', 'favorites', 'messages', 'parked'], () =>
    readDatabase(ctx, get, () => kernel.lastInitialisedDb === dbName),
  );
  if (kernel.seq.init !== initSeq || !ctx.onDatabase()) return;
  const { conversations, fixedVersions, favorites, settings, target, opened, reinit, previousChoice } = read;

  const state = get();
  const next: Partial<WorkbenchState> = { fixedVersions, settings, ready: true };
  if (kernel.seq.favorites === noted.favorites) next.favorites = favorites;
  if (kernel.seq.conversations === noted.conversations) {
    const kept = reinit && isOpenConversation(conversations, state.activeId);
    const drafts = rebuildDrafts(conversations, state, snapshot, kernel.drafts.pendingIn(dbName));
    if (kernel.seq.selection !== noted.selection && kept && state.activeId !== previousChoice) {
      // The user chose another conversation meanwhile: keep that choice.
      Object.assign(next, { conversations, drafts });
    } else {
      const stillActive = state.activeId === target;
      const draft =
        kept && stillActive ? state.draft : (conversations.find((c) => c.id === target)?.draft ?? '');
      Object.assign(next, {
        conversations,
        activeId: target,
        draft,
        drafts: target === null ? drafts : { ...drafts, [target]: draft },
        ...(stillActive && kernel.seq.messages !== noted.messages
          ? { messages: state.messages, messagesComplete: state.messagesComplete }
          : { messages: opened.messages, messagesComplete: opened.messagesComplete }),
        parked: stillActive && kernel.seq.parked !== noted.parked ? state.parked : opened.parked,
      });
    }
  }
  set(next);

  kernel.lastInitialisedDb = dbName;
  if (!kernel.firstLoadDone) {
    kernel.firstLoadDone = true;
    kernel.hooks.onFirstLoad();
  }
}

/** Everything a load shows, read from the noted database; the page's first load takes the read begun at start. */
function readDatabase(ctx: ActionContext, get: Get, sameAsLastLoad: () => boolean): Promise<LoadedView> {
  return takeStartupRead(ctx.db) ?? readLoadedView(ctx.db, sameAsLastLoad, () => get().activeId);
}
