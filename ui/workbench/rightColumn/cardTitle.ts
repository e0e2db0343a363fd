const TITLE_LIMIT = 140;

/** The one-line label of a parked item or favourite card. */
export function cardTitle(title: string | undefined, content: string): string {
  // Records from sync or import may carry anything: what is not text counts as empty.
  const trimmedTitle = typeof title === 'string' ? title.trim() : '';
  if (trimmedTitle) return trimmedTitle;
  const firstLine = (typeof content === 'string' ? content : '')
    .split('\n')
    .map((line) => line.trim())
    .find((line) => line !== '');
  if (!firstLine) return '（空）';
  // Count by code points so a cut never splits a surrogate pair.
  const chars = Array.from(firstLine);
  return chars.length > TITLE_LIMIT ? `${chars.slice(0, TITLE_LIMIT).join('')}…` : firstLine;
}
