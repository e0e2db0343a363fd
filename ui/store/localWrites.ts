// Follows this page's own writes (for the other pages and for in-page caches):
// after every finished write, the listeners hear the database, the table and the keys it touched
// ('all' when a whole range went, as when a table is cleared). The write may
// still be part of an open transaction: a listener that wants the stored
// values reads them again later, which the database orders after the write.
import type { DBCore, DBCoreMutateRequest, DBCoreMutateResponse, Middleware } from 'dexie';

export type WrittenKeys = readonly unknown[] | 'all';
export type LocalWriteListener = (databaseName: string, tableName: string, keys: WrittenKeys) => void;

const listeners = new Set<LocalWriteListener>();

function writtenKeys(request: DBCoreMutateRequest, response: DBCoreMutateResponse): WrittenKeys {
  if (request.type === 'deleteRange') return 'all';
  if (request.type === 'delete') return request.keys;
  return [...(response.results ?? []), ...(request.keys ?? []), ...(request.type === 'put' ? (request.updates?.keys ?? []) : [])];
}

/** A database middleware that reports every finished write of this page to the local listeners. */
export function reportLocalWrites(databaseName: string): Middleware<DBCore> {
  return {
    stack: 'dbcore',
    name: 'report-local-writes',
    create: (down) => ({
      ...down,
      table: (tableName) => {
        const table = down.table(tableName);
        return {
          ...table,
          mutate: (request) =>
            table.mutate(request).then((response) => {
              const keys = writtenKeys(request, response);
              for (const listener of listeners) listener(databaseName, tableName, keys);
              return response;
            }),
        };
      },
    }),
  };
}

/** Calls `listener` after each write of this page; returns the uninstaller. */
export function watchLocalWrites(listener: LocalWriteListener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
