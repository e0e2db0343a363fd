import { describe, expect, it } from 'vitest';
import { appendToDraft } from './appendToDraft';

const PAD = '\n'.repeat(8);

describe('appendToDraft', () => {
  it.each([
    ['draft with eight padding line feeds', `写到一半${PAD}`, '挂起的想法', '写到一半\n\n挂起的想法'],
    ['draft without padding', '1. 第一条', '补充', '1. 第一条\n\n补充'],
    ['blank draft of padding only', PAD, '挂起的想法', '挂起的想法'],
    ['empty draft', '', '  内容原样  ', '  内容原样  '],
    ['item content keeps its own white space', 'a  ', '\n  b\n', 'a\n\n\n  b\n'],
  ])('%s', (_name, draft, content, expected) => {
    expect(appendToDraft(draft, content)).toBe(expected);
  });
});
