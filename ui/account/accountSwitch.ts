// Moves the workbench from one corpus database to another: empty the store,
// let pending writes reach the old database, open the new one and load it; when
// anything fails, put the previous database and the user's place back.
import { corpusDatabaseName, currentDatabaseName, currentDatabaseUser, defaultSettings, swapCorpusDatabase } from '../store';
import { raiseAllSequences, type WorkbenchKernel } from '../workbench/kernel';
import type { WorkbenchState } from '../workbench/workbenchStore';
import { SWITCH_SUPERSEDED, OPERATION_SUPERSEDED, recoveryStatusOf, tagRecovery } from './recovery';

export interface SwitchContext {
  kernel: WorkbenchKernel;
  get(): WorkbenchState;
  set(partial: Partial<WorkbenchState>): void;
  /** Raised at the start of every switch; a switch that finds it moved was overtaken. */
  sequence: { value: number };
  /** Whether the account operation with this number is still the newest. */
  isOperationCurrent(operation: number): boolean;
  /** Stops work tied to the old database (a running polish, the push timer). */
  onSwitchStart(): void;
}

/** What every switch leaves in the store until the new database is loaded. */
function emptiedState(state: WorkbenchState): Partial<WorkbenchState> {
  return {
    ready: false,
    dbEpoch: state.dbEpoch + 1,
    conversations: [],
    messages: [],
    parked: [],
    fixedVersions: [],
    favorites: [],
    settings: defaultSettings(),
    activeId: null,
    draft: '',
    drafts: {},
    justCreatedId: null,
    highlightMessageId: null,
    pendingScroll: null,
    highlightQuery: '',
    composeOpen: false,
    composeSession: null,
  };
}

/**
 * Opens the corpus database of `accountId` (null: the signed-out one). True when
 * another database was opened, false when it was open and loaded already. Every
 * failure carries a recovery status.
 */
export async function switchAccountDatabase(
  ctx: SwitchContext,
  accountId: string | null,
  operation?: number,
  signal?: AbortSignal,
): Promise<boolean> {
  const { kernel, get, set } = ctx;
  const overtaken = () =>
    (operation !== undefined && !ctx.isOperationCurrent(operation)) || signal?.aborted === true;
  const targetName = corpusDatabaseName(accountId);

  if (kernel.switchingDepth === 0 && targetName === currentDatabaseName() && get().ready) {
    if (overtaken()) throw tagRecovery(new Error(OPERATION_SUPERSEDED), 'superseded');
    return false;
  }

  const previousName = currentDatabaseName();
  const previousUser = currentDatabaseUser();
  const { activeId, draft, drafts } = get();
  const sequence = ++ctx.sequence.value;
  const moved = () => ctx.sequence.value !== sequence;

  kernel.switchingDepth += 1;
  try {
    raiseAllSequences(kernel);
    kernel.lastInitialisedDb = null;
    ctx.onSwitchStart();
    set(emptiedState(get()));
    try {
      await kernel.drafts.flush();
      await kernel.mutations.idle();
      kernel.drafts.cancel();
      const opened = await swapCorpusDatabase(accountId);
      if (moved()) throw tagRecovery(new Error(SWITCH_SUPERSEDED), 'superseded');
      if (currentDatabaseName() === targetName) await get().init();
      if (moved() || currentDatabaseName() !== targetName || !get().ready) {
        throw tagRecovery(new Error(SWITCH_SUPERSEDED), 'superseded');
      }
      if (overtaken()) throw new Error(OPERATION_SUPERSEDED);
      return opened;
    } catch (failure) {
      kernel.drafts.forgetFailure();
      if (moved() || recoveryStatusOf(failure) === 'superseded') throw tagRecovery(failure, 'superseded');
      throw await rollBack(ctx, failure, { previousName, previousUser, activeId, draft, drafts }, moved);
    }
  } finally {
    kernel.switchingDepth -= 1;
  }
}

interface Previous {
  previousName: string;
  previousUser: string | null;
  activeId: string | null;
  draft: string;
  drafts: WorkbenchState['drafts'];
}

/** Reopens and reloads the previous database; answers the failure to raise. */
async function rollBack(ctx: SwitchContext, failure: unknown, previous: Previous, moved: () => boolean): Promise<Error> {
  const { kernel, get, set } = ctx;
  try {
    if (currentDatabaseName() !== previous.previousName) {
      raiseAllSequences(kernel);
      set({ dbEpoch: get().dbEpoch + 1 });
      await swapCorpusDatabase(previous.previousUser);
    }
    if (currentDatabaseName() === previous.previousName) {
      set({ activeId: previous.activeId, draft: previous.draft, drafts: previous.drafts });
      kernel.lastInitialisedDb = previous.previousName;
      await get().init();
      if (get().ready && currentDatabaseName() === previous.previousName) return tagRecovery(failure, 'restored');
    }
  } catch {
    // The rollback failed as well; the caller hears of the first failure only.
  }
  if (moved()) return tagRecovery(failure, 'superseded');
  set({ ready: false });
  return tagRecovery(failure, 'unrecoverable');
}
