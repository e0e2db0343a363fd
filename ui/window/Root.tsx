import { useEffect, useState } from 'react';
import { installAccount } from '../account';
import { registerPolishing } from '../polish';
import { flushWhenPageHides, reloadWhenOtherTabsWrite, useWorkbench, workbenchFeatures } from '../workbench';
import { APP_TITLE } from '../kit';
import { MainWindow } from './layout';
import { ToastStack } from '../kit';
import { StartupFailure } from './StartupFailure';
import { Welcome } from './Welcome';

// Start-up runs once per page, not once per mount (development mounts twice).
let startup: Promise<void> | null = null;
function startOnce(): Promise<void> {
  registerPolishing();
  if (!startup) {
    flushWhenPageHides(() => useWorkbench.getState().flushDrafts());
    reloadWhenOtherTabsWrite(() => (useWorkbench.getState().ready ? useWorkbench.getState().reloadAll() : Promise.resolve()));
  }
  startup ??= start();
  return startup;
}

/**
 * Loads the current database, then checks the stored sign-in (which reports its
 * own problems in the account footer). The check waits for the load: begun
 * beside it, it found the store not ready yet and loaded the same database a
 * second time. A failed first load waits for the check: when it switches
 * databases, the switch loads again and decides.
 */
async function start(): Promise<void> {
  installAccount(useWorkbench, { register: workbenchFeatures.register });
  const { init, initAccount } = useWorkbench.getState();
  const loaded = init();
  const account = loaded
    .catch(() => undefined)
    .then(() => initAccount())
    .catch(() => undefined);
  try {
    await loaded;
  } catch (error) {
    await account;
    if (!useWorkbench.getState().ready) throw error;
  }
}

/**
 * Begins loading the workbench before the first render, so the database is read
 * while the page draws; the window shows the outcome once it is mounted. Resolves
 * (never rejects) once the load has ended, well or not.
 */
export function beginStartup(): Promise<void> {
  return startOnce().catch(() => undefined);
}

// A fresh page opens the database anew: the failed handle cannot be reused.
const reloadPage = () => window.location.reload();

export function Root({ onRetry = reloadPage }: { onRetry?(): void } = {}) {
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);
  const ready = useWorkbench((s) => s.ready);
  const hasConversations = useWorkbench((s) => s.conversations.length > 0);

  useEffect(() => {
    document.title = APP_TITLE;
    startOnce().catch((error: unknown) => setFailure({ error }));
  }, []);

  if (!ready && failure) return <StartupFailure error={failure.error} onRetry={onRetry} />;
  if (!ready) return <div className="loading-screen">加载中…</div>;
  return (
    <>
      {hasConversations ? <MainWindow /> : <Welcome />}
      <Toasts />
    </>
  );
}

/** The toasts, apart from the window: a toast coming or going draws only the stack. */
function Toasts() {
  const toasts = useWorkbench((s) => s.toasts);
  const dismissToast = useWorkbench((s) => s.dismissToast);
  return <ToastStack toasts={toasts} onDismiss={dismissToast} />;
}
