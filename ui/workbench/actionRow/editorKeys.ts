// The key hook the input area gives the draft editor: it is asked first about
// every key press there and claims the send, park and AI-optimise shortcuts.
import type { AppSettings } from '../../store';
import { aiOptimizeBlockReason } from './aiOptimizeBlockReason';
import { isBlank } from '../send';
import { draftShortcutAction, type ShortcutKeyEvent, type ShortcutSettings } from '../shortcuts';
import type { ToastType } from '../toastsSlice';

export const AI_EMPTY_INPUT_TOAST = '输入内容为空，无法 AI优化';

export interface EditorKeyTarget {
  draft: string;
  activeId: string | null;
  settings: ShortcutSettings & Pick<AppSettings, 'aiKeyVerified'>;
  sendMessage(): Promise<void>;
  parkDraft(): Promise<void>;
  showToast(message: string, type?: ToastType): void;
}

/**
 * Runs the shortcut the key press matches. Returns true when it matched, even
 * if nothing could be done, so the editor does not also insert a line break.
 */
export function handleEditorKey(
  event: ShortcutKeyEvent,
  target: EditorKeyTarget,
  startAiOptimize?: () => void,
  held?: ReadonlySet<string>,
): boolean {
  const shortcut = draftShortcutAction(event, target.settings, held);
  if (!shortcut) return false;
  const canRecord = !isBlank(target.draft) && target.activeId !== null;
  // Failures of these actions belong to the repository; nobody shows them here.
  if (shortcut === 'send') {
    if (canRecord) target.sendMessage().catch(() => undefined);
  } else if (shortcut === 'park') {
    if (canRecord) target.parkDraft().catch(() => undefined);
  } else if (isBlank(target.draft)) {
    target.showToast(AI_EMPTY_INPUT_TOAST, 'info');
  } else {
    const reason = aiOptimizeBlockReason(target.settings.aiKeyVerified, true);
    if (reason) target.showToast(reason, 'error');
    else startAiOptimize?.();
  }
  return true;
}
