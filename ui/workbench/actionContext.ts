// The one rule of every asynchronous store action: note the context before the
// first wait, compare it after each wait, and drop the result silently when it
// moved (another database, a database switch, another active conversation).
// Features that need more in their context (polishing: the draft; sync: the
// account) extend `ActionContext` rather than writing their own checks.
import { currentDatabase, currentDatabaseName, type CorpusDatabase } from '../store';
import { readingLists, type ListName, type WorkbenchKernel } from './kernel';
import type { WorkbenchState } from './workbenchStore';

export interface ActionContext {
  db: CorpusDatabase;
  dbName: string;
  epoch: number;
  activeId: string | null;
  /** The store is ready, on the database and epoch noted, with the same active conversation. */
  holds(): boolean;
  /** The store is ready on the database and epoch noted; the active conversation may differ. */
  holdsDatabase(): boolean;
  /** The database and epoch noted are still current; the store may still be loading. */
  onDatabase(): boolean;
  /**
   * Reads a list of the store afresh from the noted database (raising its
   * sequence) and shows it when neither the context nor that list moved meanwhile.
   * The conversation and favourite lists need only the database to hold.
   */
  reload<K extends ListName>(list: K, read: (db: CorpusDatabase) => Promise<WorkbenchState[K]>): Promise<void>;
  /**
   * Shows a change this action wrote without reading the list again: `change`
   * maps the list as it is now; `alongside` gives other fields to set with it.
   * Dropped (false) when the context moved. A read of the list still running
   * began before the write and is dropped, so the whole store is read once more.
   */
  patch<K extends ListName>(
    list: K,
    change: (current: WorkbenchState[K]) => WorkbenchState[K],
    alongside?: (next: WorkbenchState[K]) => Partial<WorkbenchState>,
  ): boolean;
}

/** The context of an action on the active conversation. */
export type ConversationContext = ActionContext & { activeId: string };

export interface ActionContexts {
  /** Editing is allowed: the store is loaded and no database switch runs. */
  editable(): boolean;
  /** The context now, whether or not editing is allowed (reads, copies). */
  note(): ActionContext;
  /** The context of an editing action, or null when editing is refused. */
  begin(): ActionContext | null;
  /** Like `begin`, and null too when no conversation is active. */
  beginOnConversation(): ConversationContext | null;
}

const DATABASE_WIDE: ReadonlySet<ListName> = new Set<ListName>(['conversations', 'favorites']);

export function createActionContexts(
  kernel: WorkbenchKernel,
  get: () => WorkbenchState,
  set: (partial: Partial<WorkbenchState>) => void,
): ActionContexts {
  const editable = () => get().ready && kernel.switchingDepth === 0;

  const note = (): ActionContext => {
    const { dbEpoch: epoch, activeId } = get();
    const db = currentDatabase();
    const onDatabase = () => get().dbEpoch === epoch && currentDatabase() === db;
    const holdsDatabase = () => get().ready && onDatabase();
    const holds = () => holdsDatabase() && get().activeId === activeId;
    const stillFor = (list: ListName) => (DATABASE_WIDE.has(list) ? holdsDatabase : holds);
    return {
      db,
      dbName: currentDatabaseName(),
      epoch,
      activeId,
      holds,
      holdsDatabase,
      onDatabase,
      async reload(list, read) {
        const still = stillFor(list);
        if (!still()) return;
        const seq = ++kernel.seq[list];
        const value = await readingLists(kernel, [list], () => read(db));
        if (still() && kernel.seq[list] === seq) set({ [list]: value } as Partial<WorkbenchState>);
      },
      patch(list, change, alongside) {
        if (!stillFor(list)()) return false;
        const overtaken = kernel.reading[list] > 0;
        kernel.seq[list] += 1;
        const next = change(get()[list]);
        set({ ...alongside?.(next), [list]: next } as Partial<WorkbenchState>);
        if (overtaken) get().reloadAll().catch(() => undefined);
        return true;
      },
    };
  };

  const begin = () => (editable() ? note() : null);

  return {
    editable,
    note,
    begin,
    beginOnConversation() {
      const ctx = begin();
      return ctx && ctx.activeId !== null ? (ctx as ConversationContext) : null;
    },
  };
}
