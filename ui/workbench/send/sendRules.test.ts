import { describe, expect, it } from 'vitest';
import { clearedDraft, fixedContentOf } from './sendRules';

describe('fixedContentOf', () => {
  const state = {
    conversations: [
      { id: 'with-rules', selectedFixedVersionId: 'rules' },
      { id: 'without', selectedFixedVersionId: null },
      { id: 'deleted-version', selectedFixedVersionId: 'gone' },
    ],
    fixedVersions: [{ id: 'rules', content: 'Rules.' }],
  };

  it.each([
    ['selected version', 'with-rules', 'Rules.'],
    ['no version selected', 'without', ''],
    ['selected version was deleted', 'deleted-version', ''],
    ['unknown conversation', 'nope', ''],
    ['no active conversation', null, ''],
  ])('%s', (_name, id, content) => {
    expect(fixedContentOf(state, id)).toBe(content);
  });
});

describe('clearedDraft', () => {
  it('is eight line feeds with padding on and empty without', () => {
    expect(clearedDraft(true)).toBe('\n'.repeat(8));
    expect(clearedDraft(false)).toBe('');
  });
});
