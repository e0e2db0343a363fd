import { describe, expect, it } from 'vitest';
import { enterKeyEdit, type EnterBehavior } from './enterKeyEdit';

// "|" marks the caret, before and after the edit.
function press(doc: string, behavior: EnterBehavior): string {
  const caret = doc.indexOf('|');
  const text = doc.slice(0, caret) + doc.slice(caret + 1);
  const edit = enterKeyEdit(text, caret, behavior);
  const result = text.slice(0, edit.from) + edit.insert + text.slice(edit.to);
  return result.slice(0, edit.caret) + '|' + result.slice(edit.caret);
}

describe('enterKeyEdit', () => {
  it.each<[string, EnterBehavior, string, string]>([
    ['divider after an item', 'divider', '2. foo|', '2. foo\n---\n3. |'],
    ['divider on an empty document', 'divider', '|', '\n---\n1. |'],
    ['divider inside an item moves the rest behind the marker', 'divider', '1. abc|def', '1. abc\n---\n2. def'.replace('2. ', '2. |')],
    ['divider after a plain line starts at 1', 'divider', 'Fix the parser|', 'Fix the parser\n---\n1. |'],
    ['divider keeps indent and ")"', 'divider', '  3) step|', '  3) step\n---\n  4) |'],
    ['divider on a bare marker', 'divider', '5.|', '5.\n---\n6. |'],
    ['divider never continues bullets', 'divider', '- item|', '- item\n---\n1. |'],
    ['divider drops leading zeros and carries', 'divider', '09. x|', '09. x\n---\n10. |'],
    ['divider on a line that only looks numbered', 'divider', '3.14 is pi|', '3.14 is pi\n---\n1. |'],
    ['divider looks only at the caret line', 'divider', '1. a\nplain|\n2. b', '1. a\nplain\n---\n1. |\n2. b'],
    ['space continues after a blank line', 'space', '  3) step|', '  3) step\n\n  4) |'],
    ['space on a bare marker empties the line only', 'space', 'a\n3. |\nb', 'a\n|\nb'],
    ['space on a bare marker with the caret mid-line', 'space', '1.| \t', '|'],
    ['space on a plain line inserts a blank line', 'space', 'hello|', 'hello\n\n|'],
    ['space never continues bullets', 'space', '- item|', '- item\n\n|'],
    ['none on a list line', 'none', '1. foo|', '1. foo\n|'],
    ['none mid-text', 'none', 'ab|cd', 'ab\n|cd'],
  ])('%s', (_name, behavior, before, after) => {
    expect(press(before, behavior)).toBe(after);
  });

  it('counts past the float range exactly', () => {
    expect(press('123456789012345678901. x|', 'divider')).toBe(
      '123456789012345678901. x\n---\n123456789012345678902. |',
    );
  });
});
