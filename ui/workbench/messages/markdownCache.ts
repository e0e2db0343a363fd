import type { ReactElement } from 'react';

// Enough for the cards of several screens and the conversations switched between.
const MAX_ENTRIES = 400;

const rendered = new Map<string, ReactElement>();

/**
 * The rendered tree of a Markdown text, parsed once per text: a card drawn
 * again (a list change, or scrolled back into view) reuses it. The least
 * recently used texts are forgotten first.
 */
export function cachedMarkdown(source: string, render: (source: string) => ReactElement): ReactElement {
  const hit = rendered.get(source);
  if (hit) {
    rendered.delete(source);
    rendered.set(source, hit);
    return hit;
  }
  const element = render(source);
  rendered.set(source, element);
  if (rendered.size > MAX_ENTRIES) rendered.delete(rendered.keys().next().value!);
  return element;
}
