import { markdownLanguage } from '@codemirror/lang-markdown';
import { LanguageSupport } from '@codemirror/language';
import { Compartment, type Extension } from '@codemirror/state';
import { ViewPlugin } from '@codemirror/view';

// The HTML mode (with the CSS and JavaScript parsers it nests) is a large part of
// the start-up script, and only HTML written into a draft needs it. Editors start
// with GitHub-flavoured Markdown alone and take the full mode once it has loaded.
const plainMarkdown = new LanguageSupport(markdownLanguage);
let withHtml: LanguageSupport | null = null;
let loading: Promise<LanguageSupport> | null = null;

/** Loads the Markdown mode with HTML inside (once); later editors start with it. */
export function loadMarkdownWithHtml(): Promise<LanguageSupport> {
  loading ??= import('./markdownWithHtml').then(({ markdownWithHtml }) => (withHtml = markdownWithHtml()));
  return loading;
}

/** The Markdown mode of a draft editor: with HTML inside once that has loaded. */
export function markdownMode(): Extension {
  if (withHtml) return withHtml;
  const mode = new Compartment();
  const upgrade = ViewPlugin.define((view) => {
    let live = true;
    const swap = () =>
      loadMarkdownWithHtml().then(
        (support) => {
          if (live) view.dispatch({ effects: mode.reconfigure(support) });
        },
        () => {
          // Offline without the chunk: the draft stays in plain Markdown.
        },
      );
    // Not before the first frame with the editor is painted: the swap parses the
    // draft again and would hold up the start.
    const frame = requestAnimationFrame(() => setTimeout(swap));
    return {
      destroy() {
        live = false;
        cancelAnimationFrame(frame);
      },
    };
  });
  return [mode.of(plainMarkdown), upgrade];
}
