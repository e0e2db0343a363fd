// The searchable texts of the open database, kept in memory between searches:
// read once in pages, lowered once, and afterwards brought up to date record by
// record from this page's own writes. Another page's write, or a table cleared
// at once, makes the next refresh read everything again.
import { createSerialChain } from '../../lib';
import {
  currentDatabase,
  watchLocalWrites,
  watchOtherTabs,
  type CorpusDatabase,
  type WrittenKeys,
} from '../../store';
import type { SearchableText } from './searchCorpus';
import { applyTextChanges, indexText, type IndexedText } from './textIndex';
import { createSlicer, type Slicer } from './timeSlices';

type IndexedTable = 'messages' | 'parkedItems';
const TABLES: readonly IndexedTable[] = ['messages', 'parkedItems'];

/** Records per read: small enough that one read never holds the page up for long. */
export const PAGE_SIZE = 100;
/** Past this many changed records, reading everything again in pages beats one read by id. */
const REREAD_ALL_ABOVE = 5000;

export interface SearchTexts {
  messages: readonly IndexedText[];
  parked: readonly IndexedText[];
}

export const NO_SEARCH_TEXTS: SearchTexts = { messages: [], parked: [] };

function isIndexedTable(name: string): name is IndexedTable {
  return name === 'messages' || name === 'parkedItems';
}

export class SearchTextIndex {
  private entries: Record<IndexedTable, readonly IndexedText[]> = { messages: [], parkedItems: [] };
  private changed: Record<IndexedTable, Set<string>> = { messages: new Set(), parkedItems: new Set() };
  // Nothing read yet, or the last read failed, or a change could not be followed.
  private stale = true;
  // The texts handed out last: the same object while nothing changed, so a
  // search of them is not run again just because they were read again.
  private latest: SearchTexts | null = null;
  private readonly chain = createSerialChain();

  constructor(readonly db: CorpusDatabase) {}

  noteWrite(tableName: string, keys: WrittenKeys): void {
    if (!isIndexedTable(tableName)) return;
    if (keys === 'all') {
      this.stale = true;
      return;
    }
    for (const key of keys) if (typeof key === 'string') this.changed[tableName].add(key);
  }

  /** A write this page cannot follow record by record (another tab's). */
  noteOutsideWrite(): void {
    this.stale = true;
  }

  /**
   * The texts as stored now: everything read in pages the first time, later
   * only the records written since. Runs in slices; refreshes queue up.
   */
  refresh(slicer: Slicer = createSlicer()): Promise<SearchTexts> {
    return this.chain.run(async () => {
      try {
        if (this.stale || this.changedCount() > REREAD_ALL_ABOVE) await this.readAll(slicer);
        await this.readChanged(slicer);
      } catch (error) {
        this.stale = true;
        throw error;
      }
      const { messages, parkedItems: parked } = this.entries;
      if (this.latest?.messages !== messages || this.latest.parked !== parked) this.latest = { messages, parked };
      return this.latest;
    });
  }

  /** The texts of the last read, if one has ended (possibly behind writes made since). */
  known(): SearchTexts | null {
    return this.latest;
  }

  private changedCount(): number {
    return this.changed.messages.size + this.changed.parkedItems.size;
  }

  private takeChanged(table: IndexedTable): string[] {
    const ids = [...this.changed[table]];
    this.changed[table].clear();
    return ids;
  }

  private async readAll(slicer: Slicer): Promise<void> {
    // Writes from here on are noted again and read after this pass.
    this.stale = false;
    for (const table of TABLES) this.changed[table].clear();
    const fresh: Record<IndexedTable, IndexedText[]> = { messages: [], parkedItems: [] };
    for (const table of TABLES) {
      let last: string | undefined;
      for (;;) {
        const records = this.db.table<SearchableText, string>(table);
        const page = await (last === undefined ? records.orderBy(':id') : records.where(':id').above(last))
          .limit(PAGE_SIZE)
          .toArray();
        for (const record of page) fresh[table].push(indexText(record));
        await slicer.maybePause();
        if (page.length < PAGE_SIZE) break;
        last = page[page.length - 1].id;
      }
    }
    this.entries = fresh;
  }

  private async readChanged(slicer: Slicer): Promise<void> {
    for (const table of TABLES) {
      const ids = this.takeChanged(table);
      if (ids.length === 0) continue;
      const stored = new Map<string, SearchableText>();
      for (let start = 0; start < ids.length; start += PAGE_SIZE) {
        const records = await this.db.table<SearchableText, string>(table).bulkGet(ids.slice(start, start + PAGE_SIZE));
        for (const record of records) if (record) stored.set(record.id, record);
        await slicer.maybePause();
      }
      // A copy, so that a search still running over the previous texts sees them unchanged.
      const next = this.entries[table].slice();
      applyTextChanges(next, ids, stored);
      this.entries[table] = next;
    }
  }
}

let index: SearchTextIndex | null = null;
let watching = false;

function forgetIndexOfOtherDatabase(): void {
  if (index && index.db !== currentDatabase()) index = null;
}

function watchWrites(): void {
  if (watching) return;
  watching = true;
  watchLocalWrites((databaseName, tableName, keys) => {
    forgetIndexOfOtherDatabase();
    if (index?.db.name === databaseName) index.noteWrite(tableName, keys);
  });
  watchOtherTabs((databaseName) => {
    if (index?.db.name === databaseName) index.noteOutsideWrite();
  });
}

/** The index of the given database (the current one by default); another database's index is dropped. */
export function searchIndexFor(db: CorpusDatabase = currentDatabase()): SearchTextIndex {
  watchWrites();
  if (index?.db !== db) index = new SearchTextIndex(db);
  return index;
}
