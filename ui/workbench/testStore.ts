// Test helper: a new, empty database made current and a new store initialised from it.
import { freshCurrentDatabase } from '../store/testDatabase';
import { createWorkbenchStore, type WorkbenchStore } from './workbenchStore';

export async function freshWorkbenchStore(): Promise<WorkbenchStore> {
  await freshCurrentDatabase();
  const store = createWorkbenchStore();
  await store.getState().init();
  return store;
}
