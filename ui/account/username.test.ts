import { describe, expect, it } from 'vitest';
import { validateUsername } from './username';

const failure = (name: unknown) => {
  try {
    return validateUsername(name);
  } catch (error) {
    return `!${(error as Error).message}`;
  }
};

describe('validateUsername', () => {
  it.each<[string, unknown, string]>([
    ['trims blanks', '  小明  ', '小明'],
    ['not text', 42, '!用户名不能为空'],
    ['blank', ' \u3000 ', '!用户名不能为空'],
    ['trailing newline is refused, not trimmed', '小明\n', '!用户名不能包含控制字符'],
    ['tab', '\t小明', '!用户名不能包含控制字符'],
    ['DEL and C1 controls', 'a\u007Fb', '!用户名不能包含控制字符'],
    ['C1 control', 'a\u0085b', '!用户名不能包含控制字符'],
    ['line separator', 'a\u2028b', '!用户名不能包含控制字符'],
    ['32 Chinese characters', '汉'.repeat(32), '汉'.repeat(32)],
    ['33 Chinese characters', '汉'.repeat(33), '!用户名长度不能超过 32 个字符'],
    ['32 emoji count as 32 (64 UTF-16 units)', '😀'.repeat(32), '😀'.repeat(32)],
    ['33 emoji', '😀'.repeat(33), '!用户名长度不能超过 32 个字符'],
    ['length counted after trimming', ` ${'a'.repeat(32)} `, 'a'.repeat(32)],
  ])('%s', (_name, input, expected) => {
    expect(failure(input)).toBe(expected);
  });
});
