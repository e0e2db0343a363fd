import { describe, expect, it } from 'vitest';
import type { Conversation } from '../store';
import { sortConversations } from '../store/ordering';
import {
  applyGrouping,
  conversationToOpen,
  groupOpenConversations,
  initialDraft,
  knownOpenGrouping,
  planMove,
  rebuildDrafts,
  type ConversationShape,
} from './conversationRules';

const conv = (id: string, aboveLine: boolean, order: number, extra: Partial<ConversationShape> = {}) => ({
  id,
  aboveLine,
  order,
  ...extra,
});

describe('initialDraft', () => {
  it.each([
    [true, true, '1. \n\n\n\n\n\n\n\n'],
    [true, false, '1. '],
    [false, true, '\n\n\n\n\n\n\n\n'],
    [false, false, ''],
  ])('ordered list %s, bottom pad %s', (ordered, pad, expected) => {
    expect(initialDraft(ordered, pad)).toBe(expected);
  });
});

describe('conversationToOpen', () => {
  const list = [conv('arch', true, 1000, { archived: true }), conv('a', true, 2000), conv('b', false, 3000)];
  it.each([
    ['keeps an open previous choice', 'b', 'b'],
    ['falls back to the topmost open one when the choice is archived', 'arch', 'a'],
    ['falls back when the choice is gone', 'gone', 'a'],
    ['opens the topmost open one on a first load', null, 'a'],
  ])('%s', (_name, previous, expected) => {
    expect(conversationToOpen(list, previous)).toBe(expected);
  });
  it('opens none when only archived conversations exist', () => {
    expect(conversationToOpen([list[0]], null)).toBeNull();
  });
});

describe('rebuildDrafts', () => {
  const fresh = [
    conv('active', true, 1000, { draft: 'stored active' }),
    conv('edited', true, 2000, { draft: 'stored edited' }),
    conv('pending', true, 3000, { draft: 'stored pending' }),
    conv('plain', true, 4000, { draft: 'stored plain' }),
    conv('nodraft', true, 5000),
  ];
  it('keeps editor text, edits made meanwhile and unwritten saves; takes stored drafts otherwise', () => {
    const snapshot = { active: 'old', edited: 'before', pending: 'typed', plain: 'memory plain', gone: 'x' };
    const state = {
      activeId: 'active',
      draft: 'in the editor',
      drafts: { ...snapshot, active: 'in the editor', edited: 'typed meanwhile' },
    };
    expect(rebuildDrafts(fresh, state, snapshot, new Set(['pending']))).toEqual({
      active: 'in the editor',
      edited: 'typed meanwhile',
      pending: 'typed',
      plain: 'stored plain',
      nodraft: '',
    });
  });
  it('falls back to the stored draft for a pending conversation without an entry', () => {
    const state = { activeId: null, draft: '', drafts: {} };
    expect(rebuildDrafts(fresh, state, {}, new Set(['pending'])).pending).toBe('stored pending');
  });
});

describe('planMove', () => {
  // a b | c d   (| is the focus line)
  const list = [conv('a', true, 1000), conv('b', true, 2000), conv('c', false, 3000), conv('d', false, 4000)];
  it.each([
    ['first row below the line up crosses it', 'c', 'up', { above: ['a', 'b', 'c'], below: ['d'] }],
    ['last row above the line down crosses it', 'b', 'down', { above: ['a'], below: ['b', 'c', 'd'] }],
    ['a row swaps within its group', 'd', 'up', { above: ['a', 'b'], below: ['d', 'c'] }],
    ['a row swaps down within its group', 'a', 'down', { above: ['b', 'a'], below: ['c', 'd'] }],
    ['the top row cannot go up', 'a', 'up', null],
    ['the bottom row cannot go down', 'd', 'down', null],
    ['an unknown row does nothing', 'zz', 'up', null],
  ] as const)('%s', (_name, id, direction, expected) => {
    expect(planMove(list, id, direction)).toEqual(expected);
  });

  it('crosses into an empty group above', () => {
    const allBelow = [conv('x', false, 1000), conv('y', false, 2000)];
    expect(planMove(allBelow, 'x', 'up')).toEqual({ above: ['x'], below: ['y'] });
    expect(planMove(allBelow, 'y', 'down')).toBeNull();
  });

  it('ignores archived conversations', () => {
    const withArchived = [conv('a', true, 1000), conv('z', true, 1500, { archived: true }), conv('b', false, 2000)];
    expect(planMove(withArchived, 'b', 'up')).toEqual({ above: ['a', 'b'], below: [] });
    expect(planMove(withArchived, 'z', 'up')).toBeNull();
  });
});

describe('applyGrouping', () => {
  it('renumbers both groups and leaves archived conversations untouched at the end', () => {
    const list = [
      conv('a', true, 1000),
      conv('arch', false, 7000, { archived: true }),
      conv('b', false, 2000),
    ];
    const grouping = knownOpenGrouping(list, { above: [], below: ['b', 'a', 'arch', 'unknown', 'b'] });
    expect(grouping).toEqual({ above: [], below: ['b', 'a'] });
    expect(applyGrouping(list, grouping)).toEqual([
      conv('b', false, 1000),
      conv('a', false, 2000),
      conv('arch', false, 7000, { archived: true }),
    ]);
  });
});

describe('a conversation without the focus-line flag', () => {
  // As an older device or a hand-made import leaves it.
  const records = () =>
    [
      { id: 'below', aboveLine: false, order: 1000 },
      { id: 'unflagged', order: 2000 },
      { id: 'above', aboveLine: true, order: 3000 },
    ] as unknown as Conversation[];

  it('is above the line in the repository’s order and in the column alike', () => {
    const sorted = sortConversations(records());
    expect(sorted.map((c) => c.id)).toEqual(['unflagged', 'above', 'below']);
    expect(groupOpenConversations(sorted)).toEqual({ above: ['unflagged', 'above'], below: ['below'] });
  });
});
