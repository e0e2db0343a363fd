import { useEffect } from 'react';
import { registerPolishing } from '../polish';
import { useWorkbench } from '../workbench';
import { APP_TITLE } from '../kit';
import { MainWindow } from './layout';
import { ToastStack } from '../kit';
import { Welcome } from './Welcome';

// Start-up runs once per page, not once per mount (development mounts twice).
let started = false;
function startOnce() {
  if (started) return;
  started = true;
  registerPolishing();
  // A failed load leaves the loading text; there is nothing on screen to act on.
  useWorkbench.getState().init().catch(() => undefined);
}

export function Root() {
  const ready = useWorkbench((s) => s.ready);
  const hasConversations = useWorkbench((s) => s.conversations.length > 0);
  const toasts = useWorkbench((s) => s.toasts);
  const dismissToast = useWorkbench((s) => s.dismissToast);

  useEffect(() => {
    document.title = APP_TITLE;
    startOnce();
  }, []);

  if (!ready) return <div className="loading-screen">加载中…</div>;
  return (
    <>
      {hasConversations ? <MainWindow /> : <Welcome />}
      <ToastStack toasts={toasts} onDismiss={dismissToast} />
    </>
  );
}
