// What a load reads, and the first load's read begun before the app's code has
// arrived: the page's first script (ui/main.ts) starts it and only then loads
// the rest, so the database answers while the browser fetches and compiles the
// app. The first load takes that read instead of reading again.
import {
  conversationRepo,
  corpusIsPrepared,
  currentDatabase,
  favoriteRepo,
  fixedVersionRepo,
  prepareCorpus,
  settingsRepo,
  type AppSettings,
  type Conversation,
  type CorpusDatabase,
  type Favorite,
  type FixedVersion,
} from '../store';
import { readPreference, writePreference } from '../lib';
import { conversationToOpen } from './conversationRules';
import { readOpenedLists, readWholeLists, type OpenedLists } from './messageHistory';

export interface LoadedView {
  conversations: Conversation[];
  fixedVersions: FixedVersion[];
  favorites: Favorite[];
  settings: AppSettings;
  /** The conversation the load opens. */
  target: string | null;
  opened: OpenedLists;
  /** A reload of the database the last load showed. */
  reinit: boolean;
  /** On a reload, the conversation that was active when the lists were in. */
  previousChoice: string | null;
}

const NOTHING_OPEN: OpenedLists = { messages: [], messagesComplete: true, parked: [] };

// The conversation a start opened, remembered per database. The next start reads
// its lists beside the conversation list instead of after it, which saves a
// second trip to the database whenever the same conversation opens again (the
// usual case: the list's top changes only when the user moves it).
const startKey = (db: CorpusDatabase) => `vesko.startConversation:${db.name}`;

// Where the preference store refuses access, every start reads the conversation's
// lists after the list, as without a guess.
const rememberedStart = (db: CorpusDatabase) => readPreference(startKey(db));

function rememberStart(db: CorpusDatabase, id: string | null): void {
  if (rememberedStart(db) !== id) writePreference(startKey(db), id);
}

/**
 * Reads everything a load shows from `db`, preparing the database first when it
 * needs it. A reload of the same database (`sameAsLastLoad`, asked once the lists
 * are in) opens the active conversation while it is still open; any other load
 * the topmost open one. With `guess`, the lists of that conversation are read
 * beside the rest and taken if it is the one that opens.
 */
export async function readLoadedView(
  db: CorpusDatabase,
  sameAsLastLoad: () => boolean,
  activeId: () => string | null,
  guess: string | null = null,
): Promise<LoadedView> {
  const readLists = () =>
    Promise.all([conversationRepo.list(db), fixedVersionRepo.list(db), favoriteRepo.list(db), settingsRepo.get(db)]);
  // A prepared database (every start but the first after an update) is read at once.
  const listsRead = Promise.all([corpusIsPrepared(db), readLists()]);
  const guessed = guess === null ? null : readOpenedLists(guess, db);
  // A wrong guess is read again below; its failure is nobody's.
  guessed?.catch(() => undefined);
  const [prepared, firstRead] = await listsRead;
  const [conversations, fixedVersions, favorites, settings] = prepared
    ? firstRead
    : await prepareCorpus(db).then(readLists);
  const reinit = sameAsLastLoad();
  const previousChoice = reinit ? activeId() : null;
  const target = conversationToOpen(conversations, previousChoice);
  let opened = NOTHING_OPEN;
  if (target !== null) {
    // A reload of the conversation being read keeps its whole history, and so the reader's place.
    if (target === previousChoice) opened = await readWholeLists(target, db);
    // The guess was read before the preparation, which may have changed the records.
    else if (target === guess && guessed && prepared) opened = await guessed;
    else opened = await readOpenedLists(target, db);
  }
  return { conversations, fixedVersions, favorites, settings, target, opened, reinit, previousChoice };
}

let early: { db: CorpusDatabase; view: Promise<LoadedView> } | null = null;

/** Starts the first load's read of the current database; the first load takes it. */
export function beginStartupRead(): void {
  if (early) return;
  const db = currentDatabase();
  const view = readLoadedView(db, () => false, () => null, rememberedStart(db));
  void view.then((read) => rememberStart(db, read.target), () => undefined);
  // A failure reaches the load that takes the read; none is reported here.
  view.catch(() => undefined);
  early = { db, view };
}

/**
 * The read begun by `beginStartupRead`, once, when it read `db`; null otherwise
 * (no read begun, already taken, or the current database changed meanwhile).
 */
export function takeStartupRead(db: CorpusDatabase): Promise<LoadedView> | null {
  const taken = early;
  early = null;
  return taken !== null && taken.db === db ? taken.view : null;
}
