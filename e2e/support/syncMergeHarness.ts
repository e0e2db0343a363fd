// A bare page that runs the sync merge cases against the browser's own IndexedDB; it is
// built by the test itself and never shipped.
import { runSyncMergeCase, SYNC_MERGE_CASES, type SyncCaseResult } from '../../ui/account/sync/syncMergeCases';
import { CorpusDatabase } from '../../ui/store';

export interface NamedSyncCaseResult extends SyncCaseResult {
  name: string;
}

async function runAll(): Promise<NamedSyncCaseResult[]> {
  const results: NamedSyncCaseResult[] = [];
  for (const [index, testCase] of SYNC_MERGE_CASES.entries()) {
    const db = new CorpusDatabase(`sync-merge-case-${index}`);
    try {
      results.push({ name: testCase.name, ...(await runSyncMergeCase(db, testCase)) });
    } finally {
      db.close();
    }
  }
  return results;
}

(window as unknown as { runSyncMergeCases: typeof runAll }).runSyncMergeCases = runAll;
