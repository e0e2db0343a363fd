/**
 * The one merge rule for everything copied out of a conversation: the text,
 * two line feeds, then the fixed content. Fixed content that is only white
 * space adds nothing. Neither part is trimmed, so a draft's trailing padding
 * stays in front of the separator and the fixed content keeps its own spacing.
 */
export function mergeWithFixed(text: string, fixedContent: string): string {
  if (fixedContent.trim() === '') return text;
  return `${text}\n\n${fixedContent}`;
}
