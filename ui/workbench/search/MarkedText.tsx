import { markMatches } from './snippet';

export const MATCH_BACKGROUND = '#fff2a8';

const markStyle = { background: MATCH_BACKGROUND, color: 'inherit', borderRadius: 3, padding: 0 };

/** Text with every occurrence of the query drawn on a pale yellow background. */
export function MarkedText({ text, query }: { text: string; query: string }) {
  return (
    <>
      {markMatches(text, query).map((piece, index) =>
        piece.marked ? (
          <mark key={index} style={markStyle}>
            {piece.text}
          </mark>
        ) : (
          <span key={index}>{piece.text}</span>
        ),
      )}
    </>
  );
}
