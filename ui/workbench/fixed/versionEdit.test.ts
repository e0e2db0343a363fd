import { describe, expect, it } from 'vitest';
import { fixedPreview, fixedVersionChanges } from './versionEdit';

const stored = { name: '常规', content: '规则\n' };

describe('fixedVersionChanges', () => {
  it.each([
    ['nothing changed', '常规', '规则\n', null],
    ['blank name changes only the content', '   ', '新规则', { content: '新规则' }],
    ['blank name and same content', '', '规则\n', null],
    ['name is saved trimmed', '  部署  ', '规则\n', { name: '部署' }],
    ['content is saved untrimmed', '常规', '  规则  \n\n', { content: '  规则  \n\n' }],
    ['both change', '新名', '', { name: '新名', content: '' }],
  ])('%s', (_name, nameField, contentField, expected) => {
    expect(fixedVersionChanges(stored, nameField, contentField)).toEqual(expected);
  });
});

describe('fixedPreview', () => {
  it.each([
    ['  第一行\n\n  第二行\t结束  ', '第一行 第二行 结束'],
    [' \n\t ', ''],
    ['', ''],
  ])('%j → %j', (content, expected) => {
    expect(fixedPreview(content)).toBe(expected);
  });
});
