import { memo, type MouseEvent } from 'react';
import Markdown, { type Components } from 'react-markdown';
import { remarkGfmReading } from './remarkGfmReading';
import { cachedMarkdown } from './markdownCache';

const remarkPlugins = [remarkGfmReading];

export type LinkKind = 'external' | 'in-page' | 'none';

/**
 * What a rendered link may do. The renderer empties targets with unsafe
 * schemes; such links, and any other target that would load a page of the
 * app itself (a relative path), are shown as their text only.
 */
export function linkKind(href: string | undefined): LinkKind {
  if (!href) return 'none';
  if (href.startsWith('#') && href.length > 1) return 'in-page';
  return /^(https?:\/\/|mailto:)/i.test(href) ? 'external' : 'none';
}

// A footnote jump stays in its own card: several cards may hold the same ids.
function jumpWithinCard(event: MouseEvent<HTMLAnchorElement>, href: string) {
  event.preventDefault();
  const card = event.currentTarget.closest('.markdown-body');
  const id = decodeURIComponent(href.slice(1));
  const target = [...(card?.querySelectorAll<HTMLElement>('[id]') ?? [])].find((element) => element.id === id);
  target?.scrollIntoView({ block: 'nearest' });
}

const components: Components = {
  a: ({ node: _node, href, children, ...props }) => {
    const kind = linkKind(href);
    if (kind === 'none') return <span className="markdown-link-text">{children}</span>;
    if (kind === 'in-page') {
      return (
        <a {...props} href={href} onClick={(event) => jumpWithinCard(event, href!)}>
          {children}
        </a>
      );
    }
    // Outside links get a new window with neither an opener nor a referrer.
    return (
      <a {...props} href={href} target="_blank" rel="noopener noreferrer">
        {children}
      </a>
    );
  },
};

/**
 * Renders user Markdown with GitHub extensions (tables, strikethrough, task
 * lists, footnotes, bare links). Raw HTML in the text is shown as text, never
 * turned into elements.
 */
export const MarkdownView = memo(function MarkdownView({ source }: { source: string }) {
  return <div className="markdown-body">{cachedMarkdown(source, renderMarkdown)}</div>;
});

// The renderer is a plain function of its options, so its result can be kept and drawn again.
const renderMarkdown = (source: string) => Markdown({ children: source, remarkPlugins, components });
