/**
 * How a collapsed message card starts. A Markdown heading anywhere in the
 * message stands for the whole message; otherwise the first two lines do.
 */
export interface MessagePreview {
  /** `heading`: render `text` as Markdown; `lines`: plain text, two lines at most. */
  mode: 'heading' | 'lines';
  text: string;
  /** Something beyond the preview is not blank, so the card offers to expand. */
  truncated: boolean;
}

// A heading line: one to six hashes and white space other than the line break
// after them. Lines are split at line breaks only (not at a lone carriage return).
const HEADING = /(?:^|\n)#{1,6}[^\S\n]/;

const isBlank = (text: string) => text.trim() === '';

/** Where the line starting at `start` ends (its line break, or the end of the text). */
const lineEnd = (content: string, start: number) => {
  const end = content.indexOf('\n', start);
  return end < 0 ? content.length : end;
};

// Works on the text itself rather than a list of its lines: a card is drawn
// often, and a message may be long.
export function messagePreview(content: string): MessagePreview {
  const heading = HEADING.exec(content);
  if (heading) {
    const start = heading[0].startsWith('\n') ? heading.index + 1 : heading.index;
    const end = lineEnd(content, start);
    return {
      mode: 'heading',
      text: content.slice(start, end),
      truncated: !isBlank(content.slice(0, start)) || !isBlank(content.slice(end)),
    };
  }
  const firstEnd = lineEnd(content, 0);
  const secondEnd = firstEnd < content.length ? lineEnd(content, firstEnd + 1) : firstEnd;
  return {
    mode: 'lines',
    text: content.slice(0, secondEnd),
    truncated: !isBlank(content.slice(secondEnd)),
  };
}
