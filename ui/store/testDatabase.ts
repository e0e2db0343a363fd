// Test helper: every call makes a new, empty database current.
import { currentDatabase, swapCorpusDatabase, type CorpusDatabase } from './database';

let serial = 0;

export async function freshCurrentDatabase(): Promise<CorpusDatabase> {
  serial += 1;
  await swapCorpusDatabase(`test-${Date.now().toString(36)}-${serial}`);
  return currentDatabase();
}
