// The app's polishing task, bound to the app's workbench store, and its
// registration on the workbench's feature hooks (the AI button and shortcut
// start it; a database switch ends it).
import { useWorkbench, workbenchFeatures } from '../workbench';
import { createPolishTask } from './task';

export const usePolishTask = createPolishTask(useWorkbench);

let registered = false;

/** Registers polishing once per page. */
export function registerPolishing(): void {
  if (registered) return;
  registered = true;
  workbenchFeatures.register({
    startAiOptimize: () => usePolishTask.getState().startAiOptimize(),
    onSwitchStart: () => usePolishTask.getState().endForDatabaseSwitch(),
  });
}
