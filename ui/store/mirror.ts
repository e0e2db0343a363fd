// Mirrors each conversation to a Markdown file on the desktop. A change arms a
// 400 ms per-conversation timer; the write reads the database when it fires, so
// a burst of changes produces one write of the latest state.
import { invokeNative, mirrorEnabled } from '../platform';
import { currentDatabase } from './database';
import { renderMirrorDocument } from './mirrorDocument';

export const MIRROR_DELAY_MS = 400;

const pending = new Map<string, ReturnType<typeof setTimeout>>();

function active(conversationId: string): boolean {
  return mirrorEnabled() && typeof conversationId === 'string' && conversationId.length > 0;
}

function cancel(conversationId: string): void {
  const timer = pending.get(conversationId);
  if (timer !== undefined) {
    clearTimeout(timer);
    pending.delete(conversationId);
  }
}

export function scheduleMirrorWrite(conversationId: string): void {
  if (!active(conversationId)) return;
  cancel(conversationId);
  pending.set(
    conversationId,
    setTimeout(() => {
      pending.delete(conversationId);
      void writeMirrorNow(conversationId);
    }, MIRROR_DELAY_MS),
  );
}

export function deleteMirror(conversationId: string): void {
  if (!active(conversationId)) return;
  cancel(conversationId);
  invokeNative('delete_conversation_md', { id: conversationId }).catch((reason: unknown) => {
    console.error('[mdMirror] delete failed:', reason);
  });
}

const byOrder = (a: { order: number }, b: { order: number }) => a.order - b.order;

export async function writeMirrorNow(conversationId: string): Promise<void> {
  if (!active(conversationId)) return;
  try {
    const db = currentDatabase();
    const conversation = await db.conversations.get(conversationId);
    if (!conversation) return;
    const messages = (await db.messages.where('conversationId').equals(conversationId).toArray()).sort(byOrder);
    const parkedItems = (await db.parkedItems.where('conversationId').equals(conversationId).toArray()).sort(byOrder);
    let fixedVersionName: string | undefined;
    if (conversation.selectedFixedVersionId) {
      fixedVersionName = (await db.fixedVersions.get(conversation.selectedFixedVersionId))?.name;
    }
    const content = renderMirrorDocument({ conversation, messages, parkedItems, fixedVersionName });
    await invokeNative('write_conversation_md', { id: conversation.id, title: conversation.title ?? '', content });
  } catch (reason) {
    console.error('[mdMirror] write failed:', reason);
  }
}
