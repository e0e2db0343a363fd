const TITLE_LIMIT = 140;

/** The one-line label of a parked item or favourite card. */
export function cardTitle(title: string | undefined, content: string): string {
  const trimmedTitle = (title ?? '').trim();
  if (trimmedTitle) return trimmedTitle;
  const firstLine = content
    .split('\n')
    .map((line) => line.trim())
    .find((line) => line !== '');
  if (!firstLine) return '（空）';
  // Count by code points so a cut never splits a surrogate pair.
  const chars = Array.from(firstLine);
  return chars.length > TITLE_LIMIT ? `${chars.slice(0, TITLE_LIMIT).join('')}…` : firstLine;
}
