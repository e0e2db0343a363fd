import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { MarkdownView } from './MarkdownView';

afterEach(cleanup);

function renderLink(source: string) {
  const view = render(<MarkdownView source={source} />);
  return view.container.querySelector('.markdown-body')!;
}

describe('links in rendered Markdown', () => {
  it.each<[string, string]>([
    ['javascript', '[go](javascript:alert(1))'],
    ['javascript in capitals', '[go](JAVASCRIPT:alert(1))'],
    ['entity-encoded javascript', '[go](&#106;avascript:alert(1))'],
    ['data', '[go](data:text/html;base64,PHNjcmlwdD4=)'],
    ['vbscript', '[go](vbscript:msgbox)'],
    ['a relative path into the app', '[go](index.html)'],
  ])('a %s target shows as plain text', (_name, source) => {
    const body = renderLink(source);
    expect(body.querySelector('a')).toBeNull();
    expect(body.textContent).toBe('go');
  });

  it.each<[string, string]>([
    ['[web](https://example.org/a)', 'https://example.org/a'],
    ['[plain web](http://example.org)', 'http://example.org'],
    ['[mail](mailto:a@example.org)', 'mailto:a@example.org'],
    ['bare https://example.org/b', 'https://example.org/b'],
  ])('%s opens outside without opener or referrer', (source, href) => {
    const link = renderLink(source).querySelector('a')!;
    expect(link.getAttribute('href')).toBe(href);
    expect(link.getAttribute('target')).toBe('_blank');
    expect(link.getAttribute('rel')).toBe('noopener noreferrer');
  });

  it('a footnote reference jumps to its note in the same card only', () => {
    const source = 'claim[^1]\n\n[^1]: the note';
    const view = render(
      <>
        <MarkdownView source={source} />
        <MarkdownView source={source} />
      </>,
    );
    const [first, second] = [...view.container.querySelectorAll('.markdown-body')];
    const notes = [first, second].map((card) => card.querySelector<HTMLElement>('[id="user-content-fn-1"]')!);
    const scrolled = notes.map((note) => (note.scrollIntoView = vi.fn()));
    const reference = second.querySelector('a[data-footnote-ref]')!;
    expect(reference.getAttribute('target')).toBeNull();
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    fireEvent(reference, click);
    expect(click.defaultPrevented).toBe(true);
    expect(scrolled[0]).not.toHaveBeenCalled();
    expect(scrolled[1]).toHaveBeenCalled();
  });
});

describe('GitHub-flavoured Markdown in a card', () => {
  it.each<[string, string, string]>([
    ['a table', '| a | b |\n| - | - |\n| 1 | 2 |', 'table td'],
    ['a strikethrough', '~~gone~~', 'del'],
    ['a task list', '- [x] done', 'input[type="checkbox"][checked]'],
    ['a bare web address', 'see www.example.org', 'a[href="http://www.example.org"]'],
  ])('renders %s', (_name, source, selector) => {
    expect(renderLink(source).querySelector(selector)).not.toBeNull();
  });
});
