// The corpus database: one local database per account and one for the signed-out
// state, plus the current handle that every repository operation defaults to.
// This file imports nothing from the mirror writer: the mirror writer imports it.
import Dexie, { type Table } from 'dexie';
import { createSerialChain, readPreference, writePreference } from '../lib';
import type { AppSettings, Conversation, Favorite, FixedVersion, Message, ParkedItem, Tombstone } from './types';
import { announceToOtherTabs } from './otherTabs';
import { reportLocalWrites, watchLocalWrites } from './localWrites';

export const ACTIVE_DB_USER_KEY = 'vesko.activeDbUser';
const BASE_NAME = 'vesko-corpus';

export function corpusDatabaseName(accountId?: string | null): string {
  return accountId ? `${BASE_NAME}-u-${accountId}` : BASE_NAME;
}

export class CorpusDatabase extends Dexie {
  conversations!: Table<Conversation, string>;
  messages!: Table<Message, string>;
  parkedItems!: Table<ParkedItem, string>;
  fixedVersions!: Table<FixedVersion, string>;
  favorites!: Table<Favorite, string>;
  settings!: Table<AppSettings, string>;
  tombstones!: Table<Tombstone, string>;

  constructor(name: string) {
    super(name);
    this.version(1).stores({
      conversations: 'id, order, pinned, updatedAt',
      messages: 'id, conversationId, order, createdAt',
      parkedItems: 'id, conversationId, order, updatedAt',
      fixedVersions: 'id, order',
      settings: 'id',
    });
    this.version(2)
      .stores({ conversations: 'id, order, pinned, aboveLine, updatedAt' })
      .upgrade((tx) =>
        tx
          .table('conversations')
          .toCollection()
          .modify((conversation: Partial<Conversation>) => {
            if (conversation.aboveLine === undefined) conversation.aboveLine = true;
            if (conversation.draft === undefined) conversation.draft = '';
          }),
      );
    this.version(3).stores({ favorites: 'id, order' });
    this.version(4).stores({ tombstones: 'key, collection' });
    // A conversation opens with its latest messages read by this index; the older ones follow.
    this.version(5).stores({ messages: 'id, conversationId, order, createdAt, [conversationId+order]' });
    this.use(reportLocalWrites(name));
  }
}

// Every finished write of this page is announced to the other pages.
watchLocalWrites((databaseName) => announceToOtherTabs(databaseName));

/** A random UUID; without a cryptographic generator, a base-36 time and random digits. */
export function newId(): string {
  const source = (globalThis as { crypto?: { randomUUID?: () => string } }).crypto;
  if (typeof source?.randomUUID === 'function') return source.randomUUID();
  return `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;
}

// Where the preference store refuses access, the current account is not
// remembered and the signed-out database opens at the next load.
function readActiveUser(): string | null {
  return readPreference(ACTIVE_DB_USER_KEY) || null;
}

function rememberActiveUser(accountId: string | null): void {
  writePreference(ACTIVE_DB_USER_KEY, accountId);
}

let currentUser: string | null = readActiveUser();
// Dexie opens the handle on first use.
let current = new CorpusDatabase(corpusDatabaseName(currentUser));
let swapGeneration = 0;
const swapChain = createSerialChain();

export function currentDatabase(): CorpusDatabase {
  return current;
}

export function currentDatabaseName(): string {
  return current.name;
}

export function currentDatabaseUser(): string | null {
  return currentUser;
}

/**
 * Makes the database of the given account current. Resolves true when it now is,
 * false when nothing changed (already current, or overtaken by a later call);
 * rejects when the new database cannot be opened, leaving everything as it was.
 */
export function swapCorpusDatabase(accountId: string | null): Promise<boolean> {
  const generation = ++swapGeneration;
  const user = accountId || null;
  const name = corpusDatabaseName(user);
  return swapChain.run(async () => {
    if (generation !== swapGeneration || name === current.name) return false;
    const next = new CorpusDatabase(name);
    await next.open();
    if (generation !== swapGeneration) {
      next.close();
      return false;
    }
    const previous = current;
    current = next;
    currentUser = user;
    rememberActiveUser(user);
    try {
      previous.close();
    } catch {
      // The old handle is no longer used either way.
    }
    return true;
  });
}
