// Pure rules of the send and park actions, kept apart from the store so they
// are tested without a database.
import { BOTTOM_PAD } from '../conversationRules';

interface FixedLookup {
  conversations: readonly { id: string; selectedFixedVersionId: string | null }[];
  fixedVersions: readonly { id: string; content: string }[];
}

/**
 * The fixed content merged into copies from a conversation: its selected
 * version's content as it stands now, or empty text when it has none or the
 * version is gone.
 */
export function fixedContentOf(state: FixedLookup, conversationId: string | null): string {
  const conversation = state.conversations.find((c) => c.id === conversationId);
  const versionId = conversation?.selectedFixedVersionId;
  if (!versionId) return '';
  return state.fixedVersions.find((v) => v.id === versionId)?.content ?? '';
}

/** The draft left behind by a send or a park: only the bottom padding, if that is on. */
export function clearedDraft(bottomPadNewlines: boolean): string {
  return bottomPadNewlines ? BOTTOM_PAD : '';
}
