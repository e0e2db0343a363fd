// Test helper: a workbench store with the account feature installed, as the app has it.
import { createFeatureRegistry } from '../workbench/featureHooks';
import { createWorkbenchStore, type WorkbenchStore } from '../workbench/workbenchStore';
import { installAccount, type AccountOptions } from './accountSlice';

export function createAccountStore(options: AccountOptions = {}): WorkbenchStore {
  const features = createFeatureRegistry();
  const store = createWorkbenchStore(features.hooks);
  installAccount(store, { ...options, register: features.register });
  return store;
}
