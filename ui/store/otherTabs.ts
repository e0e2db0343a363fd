// Several tabs (or windows) of the browser build may work on one corpus
// database. Each page tells the others, over a broadcast channel, after it
// changed a database; a page hears only the others (a channel does not hear
// its own messages).
const CHANNEL = 'lumaro-corpus-changes';

let channel: BroadcastChannel | null | undefined;
function sharedChannel(): BroadcastChannel | null {
  if (channel === undefined) channel = typeof BroadcastChannel === 'undefined' ? null : new BroadcastChannel(CHANNEL);
  return channel;
}

/** Tells the other pages that this page changed the named database. */
export function announceToOtherTabs(databaseName: string): void {
  sharedChannel()?.postMessage({ databaseName });
}

/** Calls `onChange` with the database's name whenever another page wrote to it; returns the uninstaller. */
export function watchOtherTabs(onChange: (databaseName: string) => void): () => void {
  const listen = sharedChannel();
  if (!listen) return () => undefined;
  const onMessage = (event: MessageEvent) => {
    const name = (event.data as { databaseName?: unknown } | null)?.databaseName;
    if (typeof name === 'string') onChange(name);
  };
  listen.addEventListener('message', onMessage);
  return () => listen.removeEventListener('message', onMessage);
}
