/**
 * The draft after back-filling a parked item: the item's text goes below the
 * draft, one blank line apart, and trailing padding of the draft is dropped.
 */
export function appendToDraft(draft: string, content: string): string {
  if (draft.trim() === '') return content;
  return `${draft.trimEnd()}\n\n${content}`;
}
