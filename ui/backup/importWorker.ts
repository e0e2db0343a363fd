// Reads, checks and stores an import file away from the page's thread, so a large
// file leaves the window responsive. The page's database is opened here by name.
import { CorpusDatabase } from '../store';
import { importCorpus } from './corpusImport';
import { readFileText } from './readFileText';
import type { ImportReply, ImportRequest } from './importInBackground';

const scope = globalThis as unknown as {
  onmessage: ((event: MessageEvent<ImportRequest>) => void) | null;
  postMessage(reply: ImportReply): void;
};

scope.onmessage = async ({ data }) => {
  scope.postMessage({ kind: 'started' });
  const db = new CorpusDatabase(data.database);
  try {
    const count = await importCorpus(await readFileText(data.file), db);
    scope.postMessage({ kind: 'done', count });
  } catch (reason) {
    scope.postMessage({ kind: 'failed', message: reason instanceof Error ? reason.message : String(reason ?? '') });
  } finally {
    db.close();
  }
};
