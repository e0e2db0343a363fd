// Moves the workbench from one account's corpus database to another's through
// the workbench's switch owner: empty the store, let pending writes reach the old
// database, open the new one and load it; when anything fails, put the previous
// database and the user's place back. Recovery statuses belong to this feature.
import { corpusDatabaseName, currentDatabaseName, currentDatabaseUser, swapCorpusDatabase } from '../store';
import { suspendWorkbench, type DatabaseSwitch } from '../workbench/databaseSwitch';
import type { WorkbenchKernel } from '../workbench/kernel';
import type { WorkbenchState } from '../workbench/workbenchStore';
import { SWITCH_SUPERSEDED, OPERATION_SUPERSEDED, recoveryStatusOf, tagRecovery } from './recovery';

export interface SwitchContext {
  kernel: WorkbenchKernel;
  get(): WorkbenchState;
  set(partial: Partial<WorkbenchState>): void;
  /** Whether the account operation with this number is still the newest. */
  isOperationCurrent(operation: number): boolean;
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

  const previousUser = currentDatabaseUser();
  const change = suspendWorkbench({ kernel, getState: get, setState: set });
  const superseded = () => tagRecovery(new Error(SWITCH_SUPERSEDED), 'superseded');
  try {
    await change.waitForWrites();
    const opened = await swapCorpusDatabase(accountId);
    if (!change.isNewest()) throw superseded();
    const loaded = currentDatabaseName() === targetName && (await change.load());
    if (!loaded || currentDatabaseName() !== targetName) throw superseded();
    if (overtaken()) throw new Error(OPERATION_SUPERSEDED);
    return opened;
  } catch (failure) {
    kernel.drafts.forgetFailure();
    if (!change.isNewest() || recoveryStatusOf(failure) === 'superseded') throw tagRecovery(failure, 'superseded');
    throw await rollBack(change, failure, previousUser, set);
  } finally {
    change.end();
  }
}

/** Reopens and reloads the previous database; answers the failure to raise. */
async function rollBack(
  change: DatabaseSwitch,
  failure: unknown,
  previousUser: string | null,
  set: SwitchContext['set'],
): Promise<Error> {
  try {
    if (await change.restore(() => swapCorpusDatabase(previousUser))) return tagRecovery(failure, 'restored');
  } catch {
    // The rollback failed as well; the caller hears of the first failure only.
  }
  if (!change.isNewest()) return tagRecovery(failure, 'superseded');
  set({ ready: false });
  return tagRecovery(failure, 'unrecoverable');
}
