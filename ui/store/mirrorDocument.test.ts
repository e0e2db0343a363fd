import { describe, expect, it } from 'vitest';
import { isoTime, renderMirrorDocument, type MirrorSource } from './mirrorDocument';

const created = Date.UTC(2024, 4, 1, 8, 30, 0, 0);
const updated = Date.UTC(2024, 4, 2, 9, 0, 0, 5);

function source(overrides: Partial<MirrorSource> = {}, conversation: Partial<MirrorSource['conversation']> = {}) {
  return {
    conversation: { id: 'c1', title: 'Project', tags: [], createdAt: created, updatedAt: updated, ...conversation },
    messages: [],
    parkedItems: [],
    ...overrides,
  };
}

describe('renderMirrorDocument', () => {
  it('writes messages, tags, fixed content and parked items in their layout', () => {
    const document = renderMirrorDocument(
      source(
        {
          messages: [
            { content: 'first', createdAt: created },
            { content: 'second\n\nline', createdAt: updated },
          ],
          parkedItems: [{ content: 'idea' }, {}],
          fixedVersionName: '规则',
        },
        { tags: ['a', 'b'] },
      ),
    );
    expect(document).toBe(
      [
        '# Project',
        '',
        '<!-- id: c1 · 创建: 2024-05-01T08:30:00.000Z · 更新: 2024-05-02T09:00:00.005Z · 标签: a, b · 固定内容: 规则 -->',
        '',
        '## 已发送消息（2）',
        '',
        '### 1 · 2024-05-01T08:30:00.000Z',
        '',
        'first',
        '',
        '### 2 · 2024-05-02T09:00:00.005Z',
        '',
        'second\n\nline',
        '',
        '## 挂起（2）',
        '',
        '---',
        '',
        'idea',
        '',
        '---',
        '',
        '',
        '',
      ].join('\n'),
    );
  });

  it('renders an empty conversation with the placeholder line and no parked section', () => {
    expect(renderMirrorDocument(source())).toBe(
      '# Project\n\n<!-- id: c1 · 创建: 2024-05-01T08:30:00.000Z · 更新: 2024-05-02T09:00:00.005Z -->\n\n' +
        '## 已发送消息（0）\n\n_（暂无已发送消息）_\n',
    );
  });

  it.each([
    ['', '# 对话'],
    [' .. ', '#  .. '],
    ['a/b: c?', '# a/b: c?'],
    ['x'.repeat(100), `# ${'x'.repeat(100)}`],
  ])('keeps the title %j whole in the heading', (title, heading) => {
    expect(renderMirrorDocument(source({}, { title })).split('\n')[0]).toBe(heading);
  });

  it('leaves out a fixed version without a name, and missing times are written as text', () => {
    const document = renderMirrorDocument(
      source({ fixedVersionName: undefined, messages: [{ content: undefined }] }, { createdAt: undefined }),
    );
    expect(document).not.toContain('固定内容');
    expect(document).toContain('创建: undefined');
    expect(document).toContain('### 1 · undefined\n\n\n');
  });
});

describe('isoTime', () => {
  it.each([
    [0, '1970-01-01T00:00:00.000Z'],
    [created, '2024-05-01T08:30:00.000Z'],
    [Number.NaN, 'NaN'],
    [undefined, 'undefined'],
    [null, 'null'],
    ['2024-05-01', '2024-05-01'],
    [8.64e15 + 1, '8640000000000001'],
  ])('%j → %s', (value, text) => {
    expect(isoTime(value)).toBe(text);
  });
});
