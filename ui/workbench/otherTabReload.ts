// Another tab changed the database this page shows (deleted a conversation,
// sent a message): the lists are read again, keeping this page's place and
// its unsaved drafts, so nothing stale stays editable.
import { currentDatabaseName, watchOtherTabs } from '../store';

// A burst of writes in the other tab (typing saves a draft) reloads once.
const QUIET_MS = 300;

export function reloadWhenOtherTabsWrite(reload: () => Promise<void>): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const stop = watchOtherTabs((databaseName) => {
    if (databaseName !== currentDatabaseName()) return;
    clearTimeout(timer);
    timer = setTimeout(() => reload().catch(() => undefined), QUIET_MS);
  });
  return () => {
    clearTimeout(timer);
    stop();
  };
}
