import Markdown, { type Components } from 'react-markdown';
import remarkGfm from 'remark-gfm';

const remarkPlugins = [remarkGfm];

// Links leave the app: a new window that gets neither an opener nor a referrer.
const components: Components = {
  a: ({ node: _node, ...props }) => <a {...props} target="_blank" rel="noopener noreferrer" />,
};

/**
 * Renders user Markdown with GitHub extensions (tables, strikethrough, task
 * lists, footnotes, bare links). Raw HTML in the text is shown as text, never
 * turned into elements.
 */
export function MarkdownView({ source }: { source: string }) {
  return (
    <div className="markdown-body">
      <Markdown remarkPlugins={remarkPlugins} components={components}>
        {source}
      </Markdown>
    </div>
  );
}
