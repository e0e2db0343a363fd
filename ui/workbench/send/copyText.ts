import { invokeNative, isDesktop } from '../../platform';

/** The desktop shell's write-text command of its clipboard facility. */
export const CLIPBOARD_WRITE_COMMAND = 'clipboard_write_text';

/**
 * The one clipboard writer. On the desktop the shell's command comes first
 * (the web view refuses page clipboard writes outside a user gesture); any
 * failure there falls through to the page's own clipboard. Resolves once the
 * text is on the clipboard; rejects with an Error whose message the user sees.
 */
export async function copyText(text: string): Promise<void> {
  if (isDesktop()) {
    try {
      await invokeNative(CLIPBOARD_WRITE_COMMAND, { text });
      return;
    } catch {
      // The page's clipboard below is the fallback.
    }
  }
  if (typeof navigator !== 'undefined' && typeof navigator.clipboard?.writeText === 'function') {
    try {
      await navigator.clipboard.writeText(text);
    } catch (reason) {
      throw asError(reason);
    }
    return;
  }
  // Old browsers only: kept in its own chunk so the main bundle stays lean.
  const { copyWithHiddenField } = await import('./clipboardFallback');
  copyWithHiddenField(text);
}

/** The message shown when a copy fails, whatever was thrown. */
export function copyFailureMessage(reason: unknown): string {
  return messageOf(reason) || '复制失败';
}

function messageOf(reason: unknown): string {
  if (typeof reason === 'string') return reason;
  // DOMException is not an Error subclass everywhere, so look for a message.
  const message = (reason as { message?: unknown } | null)?.message;
  return typeof message === 'string' ? message : '';
}

function asError(reason: unknown): Error {
  return reason instanceof Error ? reason : new Error(messageOf(reason));
}
