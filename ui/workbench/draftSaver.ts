// Draft writes: typing schedules a save, 400 ms of quiet writes only the newest
// text, and writes reach the database one after another in scheduled order.
import { createSerialChain } from '../lib';

export const DRAFT_SAVE_DELAY_MS = 400;

export interface DraftTarget<Db> {
  db: Db;
  /** Name of the database, the key of its pending-draft marks. */
  name: string;
}

export interface DraftSaver<Db> {
  schedule(id: string, text: string): void;
  /** Writes the scheduled save now; settles once every write queued so far has. */
  flush(): Promise<void>;
  /** Drops the scheduled save unwritten; its pending mark stays. */
  cancel(): void;
  /**
   * Writes a draft the system replaced (after a send, a park, a back-fill) on
   * the same chain, after every write queued before it, and drops a scheduled
   * save of that conversation: no older text can land after it.
   */
  replace(id: string, text: string, db: Db): Promise<void>;
  /** Waits for the writes already on the chain. */
  idle(): Promise<void>;
  /** Lets later flushes settle even though the last write failed. */
  forgetFailure(): void;
  /** Conversations of a database with a save not yet written. */
  pendingIn(databaseName: string): ReadonlySet<string>;
  /** Forgets the mark of a conversation whose draft was written by other means. */
  clearPending(databaseName: string, id: string): void;
}

interface ScheduledSave<Db> {
  id: string;
  text: string;
  target: DraftTarget<Db>;
  revision: number;
}

export function createDraftSaver<Db>(options: {
  currentTarget: () => DraftTarget<Db>;
  /** The name of a database, the key of its pending-draft marks. */
  nameOf: (db: Db) => string;
  write: (id: string, text: string, db: Db) => Promise<void>;
}): DraftSaver<Db> {
  const chain = createSerialChain();
  const marks = new Map<string, Map<string, number>>();
  let scheduled: ScheduledSave<Db> | null = null;
  let timer: ReturnType<typeof setTimeout> | null = null;
  let revision = 0;
  let last: Promise<void> = Promise.resolve();

  const marksOf = (name: string) => {
    let m = marks.get(name);
    if (!m) marks.set(name, (m = new Map()));
    return m;
  };
  const stopTimer = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };

  const enqueue = (id: string, text: string, target: DraftTarget<Db>, written: number) =>
    chain.run(async () => {
      await options.write(id, text, target.db);
      const m = marks.get(target.name);
      if (m?.get(id) === written) m.delete(id);
    });

  const saver: DraftSaver<Db> = {
    schedule(id, text) {
      revision += 1;
      const target = options.currentTarget();
      marksOf(target.name).set(id, revision);
      scheduled = { id, text, target, revision };
      stopTimer();
      timer = setTimeout(() => {
        // A timer-driven failure has no caller; the pending mark keeps the text safe.
        saver.flush().catch(() => undefined);
      }, DRAFT_SAVE_DELAY_MS);
    },
    flush() {
      stopTimer();
      const save = scheduled;
      scheduled = null;
      if (save) last = enqueue(save.id, save.text, save.target, save.revision);
      return last;
    },
    cancel() {
      stopTimer();
      scheduled = null;
    },
    replace(id, text, db) {
      const target = { db, name: options.nameOf(db) };
      if (scheduled?.id === id && scheduled.target.name === target.name) {
        stopTimer();
        scheduled = null;
      }
      revision += 1;
      marksOf(target.name).set(id, revision);
      last = enqueue(id, text, target, revision);
      return last;
    },
    idle() {
      return chain.idle();
    },
    forgetFailure() {
      last = last.catch(() => undefined);
    },
    pendingIn(name) {
      return new Set(marks.get(name)?.keys() ?? []);
    },
    clearPending(name, id) {
      // Text typed since then is still scheduled and keeps its mark.
      if (scheduled?.id === id && scheduled.target.name === name) return;
      marks.get(name)?.delete(id);
    },
  };
  return saver;
}
