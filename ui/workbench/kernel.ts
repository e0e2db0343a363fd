// Bookkeeping that lives beside the store object rather than in it: sequences,
// the draft saver, the mutation queue. One kernel per store, so tests start clean.
import { createSerialChain, type SerialChain } from '../lib';
import type { CorpusDatabase } from '../store';
import { createDraftSaver, type DraftSaver } from './draftSaver';
import { createOneAtATime, type OneAtATime } from './oneAtATime';
import type { WorkbenchHooks } from './featureHooks';

export type ListName = 'conversations' | 'messages' | 'parked' | 'favorites';

export interface Sequences {
  selection: number;
  init: number;
  conversations: number;
  messages: number;
  parked: number;
  favorites: number;
}

export interface WorkbenchKernel {
  seq: Sequences;
  /** Reads of each list from the database now running (loads and reloads). */
  reading: Record<ListName, number>;
  /** Number of database switches in progress; editing is refused while above zero. */
  switchingDepth: number;
  /** Raised by every database switch; a switch that finds it moved was overtaken. */
  switchSeq: number;
  /** Name of the database the last `init` loaded. */
  lastInitialisedDb: string | null;
  /** Set once the first load of the run succeeded and `onFirstLoad` ran. */
  firstLoadDone: boolean;
  /** The newest whole-database load; an older one that it overtook shows nothing itself. */
  latestLoad: Promise<void>;
  toastCounter: number;
  drafts: DraftSaver<CorpusDatabase>;
  /** Create, delete and archive write one after another on this queue. */
  mutations: SerialChain;
  /** What the features above the workbench plug in (given to the store factory). */
  hooks: WorkbenchHooks;
  /** One send, park, conversion or creation of a kind at a time. */
  once: OneAtATime;
}

export interface KernelDatabase<Db> {
  currentTarget(): { db: Db; name: string };
  nameOf(db: Db): string;
  writeDraft(id: string, text: string, db: Db): Promise<void>;
}

export function createKernel(database: KernelDatabase<CorpusDatabase>, hooks: WorkbenchHooks): WorkbenchKernel {
  return {
    seq: { selection: 0, init: 0, conversations: 0, messages: 0, parked: 0, favorites: 0 },
    reading: { conversations: 0, messages: 0, parked: 0, favorites: 0 },
    switchingDepth: 0,
    switchSeq: 0,
    lastInitialisedDb: null,
    firstLoadDone: false,
    latestLoad: Promise.resolve(),
    toastCounter: 0,
    drafts: createDraftSaver({
      currentTarget: database.currentTarget,
      nameOf: database.nameOf,
      write: database.writeDraft,
    }),
    mutations: createSerialChain(),
    hooks,
    once: createOneAtATime(),
  };
}

/** Raises every sequence, so every load still in flight drops its result. */
export function raiseAllSequences(kernel: WorkbenchKernel): void {
  for (const key of Object.keys(kernel.seq) as (keyof Sequences)[]) kernel.seq[key] += 1;
}

/** Runs `read` counted as a read of `lists`, so a change shown meanwhile knows it overtook one. */
export async function readingLists<T>(kernel: WorkbenchKernel, lists: readonly ListName[], read: () => Promise<T>): Promise<T> {
  for (const list of lists) kernel.reading[list] += 1;
  try {
    return await read();
  } finally {
    for (const list of lists) kernel.reading[list] -= 1;
  }
}
