// Messages and parked items belong to a conversation and share how they are
// updated, removed and reordered; every change refreshes that conversation's mirror.
import type { Table } from 'dexie';
import { mirrorEnabled } from '../platform';
import { scheduleMirrorWrite } from './mirror';
import type { CorpusDatabase } from './database';
import { orderAt, writeTombstone } from './ordering';
import type { Message, ParkedItem, TombstoneCollection } from './types';

type Child = Message | ParkedItem;

export interface ChildKind<T extends Child> {
  table: (db: CorpusDatabase) => Table<T, string>;
  collection: TombstoneCollection;
}

function scheduleFor(conversationId: string | undefined): void {
  if (conversationId) scheduleMirrorWrite(conversationId);
}

export async function updateChild<T extends Child>(
  kind: ChildKind<T>,
  id: string,
  patch: Partial<Omit<T, 'id'>>,
  db: CorpusDatabase,
): Promise<void> {
  const table = kind.table(db);
  await table.update(id, { ...patch, updatedAt: Date.now() } as never);
  // Looked up after the change, so a patch that moves the record mirrors its new owner.
  scheduleFor((await table.get(id))?.conversationId);
}

export async function removeChild<T extends Child>(kind: ChildKind<T>, id: string, db: CorpusDatabase): Promise<void> {
  const table = kind.table(db);
  // Only the desktop mirrors, so only there is the owner worth a read.
  const conversationId = mirrorEnabled() ? (await table.get(id))?.conversationId : undefined;
  await db.transaction('rw', [table, db.tombstones], async () => {
    await table.delete(id);
    await writeTombstone(kind.collection, id, db);
  });
  scheduleFor(conversationId);
}

export async function reorderChildren<T extends Child>(
  kind: ChildKind<T>,
  ids: readonly string[],
  db: CorpusDatabase,
): Promise<void> {
  const table = kind.table(db);
  const now = Date.now();
  let conversationId: string | undefined;
  await db.transaction('rw', table, async () => {
    for (const [i, id] of ids.entries()) {
      await table.update(id, { order: orderAt(i), updatedAt: now } as never);
    }
    if (ids.length > 0) conversationId = (await table.get(ids[0]))?.conversationId;
  });
  scheduleFor(conversationId);
}
