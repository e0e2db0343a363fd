// Runs an import in a worker when the page can start one, else in the page itself.
import { currentDatabase, type CorpusDatabase } from '../store';
import { importCorpus } from './corpusImport';
import { readFileText } from './readFileText';

export interface ImportRequest {
  file: Blob;
  database: string;
}

export type ImportReply = { kind: 'started' } | { kind: 'done'; count: number } | { kind: 'failed'; message: string };

class WorkerUnavailable extends Error {}

function importInWorker(file: Blob, database: string): Promise<number> {
  return new Promise((resolve, reject) => {
    let worker: Worker;
    try {
      worker = new Worker(new URL('./importWorker.ts', import.meta.url), { type: 'module' });
    } catch {
      reject(new WorkerUnavailable());
      return;
    }
    let started = false;
    const finish = (settle: () => void) => {
      worker.terminate();
      settle();
    };
    worker.onmessage = ({ data }: MessageEvent<ImportReply>) => {
      if (data.kind === 'started') started = true;
      else if (data.kind === 'done') finish(() => resolve(data.count));
      else finish(() => reject(new Error(data.message)));
    };
    // A worker that never started (refused by the page's policy, say) leaves the import to the page.
    worker.onerror = (event) => {
      event.preventDefault();
      finish(() => reject(started ? new Error(event.message) : new WorkerUnavailable()));
    };
    worker.postMessage({ file, database } satisfies ImportRequest);
  });
}

/** Imports a chosen export file into `db`; answers the number of records in it. */
export async function importCorpusFile(file: Blob, db: CorpusDatabase = currentDatabase()): Promise<number> {
  if (typeof Worker === 'function') {
    try {
      return await importInWorker(file, db.name);
    } catch (reason) {
      if (!(reason instanceof WorkerUnavailable)) throw reason;
    }
  }
  return importCorpus(await readFileText(file), db);
}
