// The window's two key handlers. The capture handler runs before anything else
// (search, full screen); the bubble handler runs last and sends, parks or
// starts AI optimise for key presses that nothing else claimed.
import { handleEditorKey, type EditorKeyTarget } from '../../workbench/actionRow';
import {
  draftShortcutAction,
  isDialogOpen,
  isForeignTextEntry,
  windowCaptureAction,
  type ShortcutSettings,
} from '../../workbench/shortcuts';
import { requestSearch } from '../../workbench/search';

/** The draft editor's root: key presses inside it are not foreign text entry. */
export const DRAFT_EDITOR_SELECTOR = '.input-area .cm-editor';

export interface CaptureTarget {
  fullscreen: boolean;
  toggleFullscreen(): void;
}

export function onWindowKeyCapture(
  event: KeyboardEvent,
  settings: ShortcutSettings,
  target: CaptureTarget,
  held?: ReadonlySet<string>,
  doc: Document = document,
): void {
  // A dialog holds back the full-screen keys only. Whether one is open is a look
  // through the whole page, asked only once such a key matched: typing does not pay for it.
  const action = windowCaptureAction(event, settings, { fullscreen: target.fullscreen, dialogOpen: false }, held);
  if (!action || (action === 'toggleFullscreen' && isDialogOpen(doc))) return;
  event.preventDefault();
  event.stopPropagation();
  if (action === 'search') requestSearch(doc.defaultView ?? window);
  else target.toggleFullscreen();
}

/**
 * Send and park act only when they can record something, and otherwise leave
 * the key press alone; AI optimise always claims it and explains a refusal.
 */
export function onWindowKeyBubble(
  event: KeyboardEvent,
  target: EditorKeyTarget,
  startAiOptimize?: () => void,
  held?: ReadonlySet<string>,
  doc: Document = document,
): void {
  if (event.defaultPrevented) return;
  const action = draftShortcutAction(event, target.settings, held);
  // Both looks through the page come after the shortcut matched, so that typing does not pay for them.
  if (!action || isDialogOpen(doc)) return;
  if (isForeignTextEntry(event.target, doc.querySelector(DRAFT_EDITOR_SELECTOR))) return;
  const canRecord = target.draft.trim() !== '' && target.activeId !== null;
  if (action !== 'aiOptimize' && !canRecord) return;
  event.preventDefault();
  handleEditorKey(event, target, startAiOptimize, held);
}
