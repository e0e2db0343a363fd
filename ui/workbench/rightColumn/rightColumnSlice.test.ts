import { beforeEach, describe, expect, it } from 'vitest';
import { currentDatabase, parkedRepo } from '../../store';
import type { WorkbenchStore } from '../workbenchStore';
import { freshWorkbenchStore } from '../testStore';
import type { ItemDialogCase } from './itemDialogCase';
import { submitItem } from './submitItem';

const PAD = '\n'.repeat(8);
let store: WorkbenchStore;
let first: string;
let second: string;
const state = () => store.getState();
const parkedContents = () => state().parked.map((p) => p.content);

async function park(content: string, title = ''): Promise<string> {
  await state().createParked({ conversationId: state().activeId!, dbEpoch: state().dbEpoch, title, content });
  return state().parked.find((p) => p.content === content)!.id;
}

beforeEach(async () => {
  store = await freshWorkbenchStore();
  await state().createConversation('一');
  first = state().activeId!;
  await state().createConversation('二');
  second = state().activeId!;
});

describe('backfillParked', () => {
  it.each([
    ['a draft with padding', `写到一半${PAD}`, '写到一半\n\n挂起的想法'],
    ['a blank draft', PAD, '挂起的想法'],
  ])('appends to %s and removes the item with a tombstone', async (_name, draft, expected) => {
    const id = await park('挂起的想法');
    state().setDraft(draft);
    await state().backfillParked(id);
    expect(state().draft).toBe(expected);
    expect(state().drafts[second]).toBe(expected);
    expect(state().parked).toEqual([]);
    expect(await currentDatabase().tombstones.get(`parked:${id}`)).toBeDefined();
  });
});

describe('stale contexts of the item dialog', () => {
  const fields = { title: '  标题  ', content: '正文' };

  it.each<{ name: string; open: () => ItemDialogCase; change: () => Promise<void> | void; message: string }>([
    {
      name: 'new parked item after switching conversation',
      open: () => ({ kind: 'newParked', conversationId: second, dbEpoch: state().dbEpoch }),
      change: () => state().selectConversation(first),
      message: '当前对话已切换，请重新确认后创建',
    },
    {
      name: 'new parked item after an account switch',
      open: () => ({ kind: 'newParked', conversationId: second, dbEpoch: state().dbEpoch }),
      change: () => store.setState({ dbEpoch: state().dbEpoch + 1 }),
      message: '账号已切换，请重新打开新增',
    },
    {
      name: 'new favourite after an account switch',
      open: () => ({ kind: 'newFavorite', dbEpoch: state().dbEpoch }),
      change: () => store.setState({ dbEpoch: state().dbEpoch + 1 }),
      message: '账号已切换，请重新打开新增',
    },
    {
      name: 'parked edit after switching conversation',
      open: () => ({ kind: 'editParked', item: state().parked[0], dbEpoch: state().dbEpoch }),
      change: () => state().selectConversation(first),
      message: '当前对话已切换，请重新打开编辑',
    },
    {
      name: 'favourite edit after an account switch',
      open: () => ({ kind: 'editFavorite', item: state().favorites[0], dbEpoch: state().dbEpoch }),
      change: () => store.setState({ dbEpoch: state().dbEpoch + 1 }),
      message: '账号已切换，请重新打开编辑',
    },
  ])('$name fails with its message and writes nothing', async ({ open, change, message }) => {
    await park('原文');
    const before = {
      parked: await currentDatabase().parkedItems.toArray(),
      favorites: await currentDatabase().favorites.toArray(),
    };
    const dialog = open();
    await change();
    await expect(submitItem(dialog, fields, state())).rejects.toThrow(message);
    expect(await currentDatabase().parkedItems.toArray()).toEqual(before.parked);
    expect(await currentDatabase().favorites.toArray()).toEqual(before.favorites);
  });

  it('editParked with a context checks it even when the dialog did not', async () => {
    const id = await park('原文');
    await state().selectConversation(first);
    await expect(
      state().editParked(id, '新', { title: '', conversationId: second, dbEpoch: state().dbEpoch }),
    ).rejects.toThrow('当前对话已切换，请重新打开编辑');
    // Without a context a stale call is simply dropped.
    await expect(state().editParked(id, '新')).resolves.toBeUndefined();
    expect((await parkedRepo.listByConversation(second))[0].content).toBe('原文');
  });

  it('refuses blank content', async () => {
    const ctx = { conversationId: second, dbEpoch: state().dbEpoch, title: '', content: ' \n ' };
    await expect(state().createParked(ctx)).rejects.toThrow('正文不能为空');
    expect(await parkedRepo.listByConversation(second)).toEqual([]);
  });
});

describe('dialog submits that succeed', () => {
  it('store trimmed titles and contents as typed', async () => {
    const opened: ItemDialogCase = { kind: 'newParked', conversationId: second, dbEpoch: state().dbEpoch };
    await submitItem(opened, { title: '  想法  ', content: '  原样\n' }, state());
    expect(state().parked[0]).toMatchObject({ title: '想法', content: '  原样\n', conversationId: second });

    await submitItem({ kind: 'editParked', item: state().parked[0], dbEpoch: state().dbEpoch }, { title: ' ', content: '改' }, state());
    expect(state().parked[0]).toMatchObject({ title: '', content: '改' });

    const count = state().favorites.length;
    await submitItem({ kind: 'newFavorite', dbEpoch: state().dbEpoch }, { title: ' 收藏 ', content: 'x ' }, state());
    expect(state().favorites).toHaveLength(count + 1);
    expect(state().favorites.at(-1)).toMatchObject({ title: '收藏', content: 'x ' });

    const fav = state().favorites.at(-1)!;
    await submitItem({ kind: 'editFavorite', item: fav, dbEpoch: state().dbEpoch }, { title: ' 新 ', content: 'y' }, state());
    expect(state().favorites.at(-1)).toMatchObject({ id: fav.id, title: '新', content: 'y' });
  });
});

describe('parked list order', () => {
  it('lists pinned items first and puts an unpinned one back by its order', async () => {
    const a = await park('a');
    await park('b');
    const c = await park('c');
    await state().togglePinParked(c);
    expect(parkedContents()).toEqual(['c', 'a', 'b']);
    await state().togglePinParked(a);
    expect(parkedContents()).toEqual(['a', 'c', 'b']);
    await state().togglePinParked(c);
    expect(parkedContents()).toEqual(['a', 'b', 'c']);
    expect(state().parked[0].pinned).toBe(true);
  });

  it('undoes a drag of an unpinned item above a pinned one at the next read', async () => {
    const a = await park('a');
    const b = await park('b');
    await state().togglePinParked(a);
    await state().reorderParked([b, a]);
    expect(parkedContents()).toEqual(['a', 'b']);
  });

  it('refuses card actions without an active conversation', async () => {
    const a = await park('a');
    store.setState({ activeId: null });
    await state().deleteParked(a);
    expect(await parkedRepo.listByConversation(second)).toHaveLength(1);
  });
});

describe('favourites', () => {
  it('reorderFavorites moves the list before the write lands', async () => {
    const ids = state().favorites.map((f) => f.id);
    const reversed = [...ids].reverse();
    const done = state().reorderFavorites(reversed);
    expect(state().favorites.map((f) => f.id)).toEqual(reversed);
    await done;
    expect(state().favorites.map((f) => f.id)).toEqual(reversed);
    const stored = await currentDatabase().favorites.toArray();
    expect(stored.find((f) => f.id === reversed[0])?.order).toBe(1000);
  });

  it('deletes with a tombstone', async () => {
    const [fav] = state().favorites;
    await state().deleteFavorite(fav.id);
    expect(state().favorites.some((f) => f.id === fav.id)).toBe(false);
    expect(await currentDatabase().tombstones.get(`favorites:${fav.id}`)).toBeDefined();
  });
});
