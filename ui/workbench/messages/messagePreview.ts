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

const HEADING = /^#{1,6}\s/;

const isBlankLine = (line: string) => line.trim() === '';

export function messagePreview(content: string): MessagePreview {
  const lines = content.split('\n');
  const headingIndex = lines.findIndex((line) => HEADING.test(line));
  if (headingIndex >= 0) {
    return {
      mode: 'heading',
      text: lines[headingIndex],
      truncated: lines.some((line, i) => i !== headingIndex && !isBlankLine(line)),
    };
  }
  return {
    mode: 'lines',
    text: lines.slice(0, 2).join('\n'),
    truncated: lines.slice(2).some((line) => !isBlankLine(line)),
  };
}
