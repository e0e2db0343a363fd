import { html } from '@codemirror/lang-html';
import { markdownLanguage } from '@codemirror/lang-markdown';
import { Language, LanguageSupport } from '@codemirror/language';
import { MarkdownParser, parseCode } from '@lezer/markdown';

/**
 * GitHub-flavoured Markdown whose HTML blocks and tags are parsed as HTML (tags
 * close themselves as they are typed), as the Markdown mode does by default,
 * without its HTML tag completion and link paste (the editor has its own).
 */
export function markdownWithHtml(): LanguageSupport {
  const htmlMode = html({ matchClosingTags: false });
  const base = markdownLanguage.parser as MarkdownParser;
  const parser = base.configure(parseCode({ htmlParser: htmlMode.language.parser }));
  return new LanguageSupport(new Language(markdownLanguage.data, parser, [], 'markdown'), htmlMode.support);
}
