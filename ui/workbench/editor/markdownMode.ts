import { markdownLanguage } from '@codemirror/lang-markdown';
import { LanguageSupport } from '@codemirror/language';
import { Compartment, type Extension, type Text } from '@codemirror/state';
import { ViewPlugin, type ViewUpdate } from '@codemirror/view';

// The HTML mode (with the CSS and JavaScript parsers it nests) is a large part of
// the editor's code, and only HTML written into a draft needs it: loaded, it holds
// about 3 MB of the page's memory. Editors start with GitHub-flavoured Markdown
// alone and load the full mode once it may be needed: when the editor is focused
// (before the first key is typed) or shows a text with HTML in it.
const plainMarkdown = new LanguageSupport(markdownLanguage);
let withHtml: LanguageSupport | null = null;
let loading: Promise<LanguageSupport> | null = null;

// A tag, closing tag, comment or declaration begins with "<" and one of these.
const HTML_START = /<[A-Za-z!?/]/;

/** Whether the text may hold HTML. A start never spans lines, so the lines are tried one by one. */
function mayHoldHtml(doc: Text): boolean {
  for (const iter = doc.iter(); !iter.next().done; ) if (HTML_START.test(iter.value)) return true;
  return false;
}

/** Whether a change brought HTML in: a new start lies within the changed text or across one of its ends. */
function changeMayAddHtml(update: ViewUpdate): boolean {
  let found = false;
  const doc = update.state.doc;
  update.changes.iterChangedRanges((_fromA, _toA, fromB, toB) => {
    found ||= HTML_START.test(doc.sliceString(Math.max(0, fromB - 1), Math.min(doc.length, toB + 1)));
  });
  return found;
}

/** Loads the Markdown mode with HTML inside (once); later editors start with it. */
export function loadMarkdownWithHtml(): Promise<LanguageSupport> {
  loading ??= import('./markdownWithHtml').then(({ markdownWithHtml }) => (withHtml = markdownWithHtml()));
  return loading;
}

/** Whether an editor has asked for the HTML mode yet. */
export function markdownWithHtmlRequested(): boolean {
  return loading !== null;
}

/** The Markdown mode of a draft editor: with HTML inside once that has loaded. */
export function markdownMode(): Extension {
  if (withHtml) return withHtml;
  const mode = new Compartment();
  const upgrade = ViewPlugin.define((view) => {
    let live = true;
    let asked = false;
    let frame = 0;
    const swap = () =>
      loadMarkdownWithHtml().then(
        (support) => {
          if (live) view.dispatch({ effects: mode.reconfigure(support) });
        },
        () => {
          // Offline without the chunk: the draft stays in plain Markdown.
        },
      );
    // A new editor swaps only after its first frame is painted: the swap parses the
    // draft again and would hold up the start.
    if (withHtml || mayHoldHtml(view.state.doc)) {
      asked = true;
      frame = requestAnimationFrame(() => setTimeout(swap));
    }
    return {
      update(update: ViewUpdate) {
        if (asked) return;
        if ((update.focusChanged && update.view.hasFocus) || (update.docChanged && changeMayAddHtml(update))) {
          asked = true;
          void swap();
        }
      },
      destroy() {
        live = false;
        cancelAnimationFrame(frame);
      },
    };
  });
  return [mode.of(plainMarkdown), upgrade];
}
