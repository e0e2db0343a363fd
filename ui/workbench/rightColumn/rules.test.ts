import { describe, expect, it } from 'vitest';
import type { Favorite, ParkedItem } from '../../store';
import { editDialogRefusal, type ItemDialogCase } from './itemDialogCase';
import {
  createFavoriteRefusal,
  createParkedRefusal,
  favoriteDeleteMessage,
  favoritesInOrder,
  mayEditParked,
  type ColumnGate,
} from './rules';

const gate: ColumnGate = { ready: true, switching: false, dbEpoch: 3, activeId: 'c1' };
const ctx = { conversationId: 'c1', dbEpoch: 3, title: '', content: '正文' };

function parked(id: string, conversationId = 'c1'): ParkedItem {
  return { id, conversationId, content: 'x', title: '', pinned: false, order: 1000, createdAt: 0, updatedAt: 0 };
}
function favorite(id: string): Favorite {
  return { id, title: id, content: 'x', order: 1000, updatedAt: 0 };
}

describe('createParkedRefusal', () => {
  it.each<[string, Partial<ColumnGate>, Partial<typeof ctx>, string | null]>([
    ['fresh context', {}, {}, null],
    ['store not ready', { ready: false }, {}, '账号已切换，请重新打开新增'],
    ['switch in progress', { switching: true }, {}, '账号已切换，请重新打开新增'],
    ['account switched', { dbEpoch: 4 }, {}, '账号已切换，请重新打开新增'],
    ['conversation switched', { activeId: 'c2' }, {}, '当前对话已切换，请重新确认后创建'],
    ['no conversation active', { activeId: null }, {}, '当前对话已切换，请重新确认后创建'],
    ['blank content', {}, { content: ' \n\t' }, '正文不能为空'],
    ['account before conversation', { dbEpoch: 4, activeId: 'c2' }, {}, '账号已切换，请重新打开新增'],
  ])('%s', (_name, g, c, expected) => {
    expect(createParkedRefusal({ ...gate, ...g }, { ...ctx, ...c })).toBe(expected);
  });
});

describe('createFavoriteRefusal', () => {
  it.each<[string, Partial<ColumnGate>, number, string | null]>([
    ['same epoch', {}, 3, null],
    ['no conversation needed', { activeId: null }, 3, null],
    ['epoch moved', {}, 2, '账号已切换，请重新打开新增'],
    ['switching', { switching: true }, 3, '账号已切换，请重新打开新增'],
  ])('%s', (_name, g, epoch, expected) => {
    expect(createFavoriteRefusal({ ...gate, ...g }, epoch)).toBe(expected);
  });
});

describe('mayEditParked', () => {
  const state = { conversationIds: ['c1', 'c2'], parked: [parked('p1')] };
  it.each<[string, Partial<ColumnGate>, string, number, string | null, boolean]>([
    ['all current', {}, 'p1', 3, 'c1', true],
    ['epoch moved', {}, 'p1', 2, 'c1', false],
    ['other conversation', {}, 'p1', 3, 'c2', false],
    ['conversation gone', { activeId: 'gone' }, 'p1', 3, 'gone', false],
    ['item not shown', {}, 'p9', 3, 'c1', false],
    ['not ready', { ready: false }, 'p1', 3, 'c1', false],
  ])('%s', (_name, g, id, epoch, conversationId, expected) => {
    expect(mayEditParked({ ...gate, ...g }, state, id, epoch, conversationId)).toBe(expected);
  });
});

describe('editDialogRefusal', () => {
  const editParked: ItemDialogCase = { kind: 'editParked', item: parked('p1', 'c1'), dbEpoch: 3 };
  const editFavorite: ItemDialogCase = { kind: 'editFavorite', item: favorite('f1'), dbEpoch: 3 };
  it.each<[string, ItemDialogCase, { dbEpoch: number; activeId: string | null }, string | null]>([
    ['parked edit, unchanged', editParked, { dbEpoch: 3, activeId: 'c1' }, null],
    ['parked edit, account switched', editParked, { dbEpoch: 4, activeId: 'c1' }, '账号已切换，请重新打开编辑'],
    ['parked edit, conversation switched', editParked, { dbEpoch: 3, activeId: 'c2' }, '当前对话已切换，请重新打开编辑'],
    ['favourite edit ignores the conversation', editFavorite, { dbEpoch: 3, activeId: null }, null],
    ['favourite edit, account switched', editFavorite, { dbEpoch: 5, activeId: 'c1' }, '账号已切换，请重新打开编辑'],
    ['creating is checked by the store', { kind: 'newFavorite', dbEpoch: 1 }, { dbEpoch: 3, activeId: 'c1' }, null],
  ])('%s', (_name, c, now, expected) => {
    expect(editDialogRefusal(c, now)).toBe(expected);
  });
});

describe('favourite helpers', () => {
  it('orders by the given ids and skips unknown ones', () => {
    const list = [favorite('a'), favorite('b'), favorite('c')];
    expect(favoritesInOrder(list, ['c', 'x', 'a', 'b']).map((f) => f.id)).toEqual(['c', 'a', 'b']);
  });

  it.each([
    ['  周报  ', '确定从收藏夹删除「周报」？不可恢复。'],
    ['   ', '确定从收藏夹删除「这条收藏」？不可恢复。'],
  ])('asks about %j', (title, expected) => {
    expect(favoriteDeleteMessage(title)).toBe(expected);
  });
});
