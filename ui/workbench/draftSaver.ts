// Draft writes: typing schedules a save, 400 ms of quiet writes only the newest
// text, and writes reach the database one after another in scheduled order.
import { createSerialChain } from '../lib';

export const DRAFT_SAVE_DELAY_MS = 400;

export interface DraftTarget<Db> {
  db: Db;
  /** Name of the database, the key of its pending-draft marks. */
  name: string;
}

export interface DraftSaver {
  schedule(id: string, text: string): void;
  /** Writes the scheduled save now; settles once every write queued so far has. */
  flush(): Promise<void>;
  /** Drops the scheduled save unwritten; its pending mark stays. */
  cancel(): void;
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
  write: (id: string, text: string, db: Db) => Promise<void>;
}): DraftSaver {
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

  const saver: DraftSaver = {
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
      if (save) {
        last = chain.run(async () => {
          await options.write(save.id, save.text, save.target.db);
          const m = marks.get(save.target.name);
          if (m?.get(save.id) === save.revision) m.delete(save.id);
        });
      }
      return last;
    },
    cancel() {
      stopTimer();
      scheduled = null;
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
