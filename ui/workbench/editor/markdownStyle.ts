import { HighlightStyle, syntaxHighlighting } from '@codemirror/language';
import { tags as t } from '@lezer/highlight';
import { MARKDOWN_COLOR, MONO_FONT, palette } from './palette';

// Where several rules colour the same text the later rule wins, so lists and
// marks (last) draw in the Markdown colour even inside links or quotes.
const draftHighlightStyle = HighlightStyle.define([
  { tag: t.heading1, fontSize: '1.5em', fontWeight: '700', lineHeight: '1.35', color: MARKDOWN_COLOR },
  { tag: t.heading2, fontSize: '1.3em', fontWeight: '700', lineHeight: '1.35', color: MARKDOWN_COLOR },
  { tag: t.heading3, fontSize: '1.15em', fontWeight: '600', color: MARKDOWN_COLOR },
  { tag: [t.heading4, t.heading5, t.heading6], fontWeight: '600', color: MARKDOWN_COLOR },
  { tag: t.strong, fontWeight: '700' },
  { tag: t.emphasis, fontStyle: 'italic' },
  { tag: t.monospace, fontFamily: MONO_FONT, color: palette.accent, backgroundColor: palette.surface },
  { tag: t.link, color: palette.accent, textDecoration: 'underline' },
  { tag: t.url, color: palette.faintText },
  { tag: t.quote, color: palette.softText, fontStyle: 'italic' },
  { tag: [t.list, t.processingInstruction], color: MARKDOWN_COLOR },
  { tag: t.contentSeparator, color: palette.faintText, fontWeight: '600' },
]);

export const markdownStyle = syntaxHighlighting(draftHighlightStyle);
