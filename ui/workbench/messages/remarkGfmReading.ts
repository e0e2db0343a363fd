import { gfmFromMarkdown } from 'mdast-util-gfm';
import { gfm } from 'micromark-extension-gfm';
// The Data fields the parser reads are declared by remark-parse.
import type {} from 'remark-parse';
import type { Processor } from 'unified';

/**
 * GitHub-flavoured Markdown for reading only: the syntax and the tree parts of
 * the usual plugin without its Markdown writer, which a renderer never calls
 * and which would add 60 KB to the start-up script.
 */
export function remarkGfmReading(this: Processor): void {
  const data = this.data();
  (data.micromarkExtensions ??= []).push(gfm());
  (data.fromMarkdownExtensions ??= []).push(gfmFromMarkdown());
}
