// The owner of a database switch of the workbench store (account sign-in,
// sign-out, start-up). A switch runs in these steps:
//
//   const change = suspendWorkbench(store);      // store emptied, editing refused
//   try {
//     await change.waitForWrites();              // old database's queued writes land there
//     await swapCorpusDatabase(account);         // the caller opens the target
//     if (!(await change.load()) ...)            // store loaded from the target
//   } catch (failure) {
//     await change.restore(() => swapCorpusDatabase(previousAccount));  // roll back
//   } finally {
//     change.end();                              // editing allowed once the last switch ends
//   }
//
// Opening databases, recovery statuses and account fields belong to the caller.
import { currentDatabaseName } from '../store';
import { emptyWorkbenchState } from './emptyState';
import { raiseAllSequences, type WorkbenchKernel } from './kernel';
import type { WorkbenchState } from './workbenchStore';

/** The store as a switch needs it: the app's store, or a slice's own `get`/`set` beside its kernel. */
export interface SwitchableStore {
  kernel: WorkbenchKernel;
  getState(): WorkbenchState;
  setState(partial: Partial<WorkbenchState>): void;
}

/** What the store showed when the switch began, put back by a rollback. */
export interface SelectionSnapshot {
  dbName: string;
  activeId: string | null;
  draft: string;
  drafts: Record<string, string>;
}

export interface DatabaseSwitch {
  readonly snapshot: SelectionSnapshot;
  /** False once a newer switch began: this one must then leave the store alone. */
  isNewest(): boolean;
  /**
   * Waits until the draft save, the settings saves and the conversation
   * mutations queued so far have reached the old database, then drops any draft
   * save scheduled meanwhile. Fails when a queued draft write failed.
   */
  waitForWrites(): Promise<void>;
  /** Loads the current database into the store; true when it is loaded and this switch is still the newest. */
  load(): Promise<boolean>;
  /**
   * Rollback: reopens the previous database through `reopen` when another one
   * is current, puts the selection snapshot back and reloads keeping it. True
   * when the previous database is current and loaded again.
   */
  restore(reopen: () => Promise<unknown>): Promise<boolean>;
  /** Ends the switch; call exactly once, success or failure. */
  end(): void;
}

/** Starts a switch: tells the features, empties the store and refuses editing until `end`. */
export function suspendWorkbench(store: SwitchableStore): DatabaseSwitch {
  const { kernel } = store;
  const before = store.getState();
  const snapshot: SelectionSnapshot = {
    dbName: currentDatabaseName(),
    activeId: before.activeId,
    draft: before.draft,
    drafts: before.drafts,
  };
  const seq = ++kernel.switchSeq;
  kernel.switchingDepth += 1;
  // Every load still in flight drops its result.
  raiseAllSequences(kernel);
  kernel.lastInitialisedDb = null;
  kernel.hooks.onSwitchStart();
  store.setState(emptyWorkbenchState(before));

  const isNewest = () => kernel.switchSeq === seq;
  let ended = false;

  return {
    snapshot,
    isNewest,

    async waitForWrites() {
      await kernel.drafts.flush();
      await Promise.all([kernel.mutations.idle(), store.getState().flushSettings()]);
      kernel.drafts.cancel();
    },

    async load() {
      await store.getState().init();
      return isNewest() && store.getState().ready;
    },

    async restore(reopen) {
      if (currentDatabaseName() !== snapshot.dbName) {
        raiseAllSequences(kernel);
        store.setState({ dbEpoch: store.getState().dbEpoch + 1 });
        await reopen();
      }
      if (!isNewest() || currentDatabaseName() !== snapshot.dbName) return false;
      const { activeId, draft, drafts } = snapshot;
      store.setState({ activeId, draft, drafts });
      // The same database again: init keeps the restored conversation and unsaved drafts.
      kernel.lastInitialisedDb = snapshot.dbName;
      await store.getState().init();
      return isNewest() && store.getState().ready && currentDatabaseName() === snapshot.dbName;
    },

    end() {
      if (ended) return;
      ended = true;
      kernel.switchingDepth -= 1;
    },
  };
}
