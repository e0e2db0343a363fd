// Test helpers: stores for the workbench's tests.

/** A new, empty database made current and a new store initialised from it. */
import { create } from 'zustand';
import { freshCurrentDatabase } from '../store/testDatabase';
import { createSettingsSlice, type SettingsWriter } from './settingsSlice';
import { createWorkbenchStore, type WorkbenchState, type WorkbenchStore } from './workbenchStore';

export async function freshWorkbenchStore(): Promise<WorkbenchStore> {
  await freshCurrentDatabase();
  const store = createWorkbenchStore();
  await store.getState().init();
  return store;
}

/** A store holding only the settings slice, saving through the given writer (no database). */
export function settingsOnlyStore(write: SettingsWriter) {
  return create<WorkbenchState>()(
    (...a) => ({ dbEpoch: 0, ...createSettingsSlice(write)(...a) }) as unknown as WorkbenchState,
  );
}
