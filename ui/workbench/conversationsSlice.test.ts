import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { conversationRepo, currentDatabase, messageRepo } from '../store';
import { createWorkbenchStore, type WorkbenchStore } from './workbenchStore';
import { freshWorkbenchStore } from './testStore';
import { deferred } from '../lib/testDeferred';
import { suspendWorkbench } from './databaseSwitch';

let store: WorkbenchStore;

/** Creates conversations through the store; returns their ids in creation order. */
async function createMany(...titles: string[]): Promise<string[]> {
  const ids: string[] = [];
  for (const title of titles) {
    await store.getState().createConversation(title);
    ids.push(store.getState().activeId!);
  }
  return ids;
}

const titles = () => store.getState().conversations.map((c) => c.title);
const stored = (id: string) => conversationRepo.get(id, currentDatabase());

beforeEach(async () => {
  store = await freshWorkbenchStore();
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('init', () => {
  it('loads a fresh database: defaults, built-ins, no active conversation', async () => {
    const s = store.getState();
    expect(s.ready).toBe(true);
    expect(s.activeId).toBeNull();
    expect(s.conversations).toEqual([]);
    expect(s.settings.startWithOrderedList).toBe(true);
    expect(s.fixedVersions.map((f) => f.id)).toContain('builtin-fixed-save-token');
    expect(s.favorites.length).toBeGreaterThan(0);
  });

  it.each([
    {
      name: 'a first load opens the topmost open conversation, whatever was active before',
      act: async (s: WorkbenchStore, [, b]: string[]) => {
        await s.getState().selectConversation(b);
        s.kernel.lastInitialisedDb = null;
      },
      expected: 0,
    },
    {
      name: 'a re-initialisation keeps the active conversation',
      act: async (s: WorkbenchStore, [, b]: string[]) => {
        await s.getState().selectConversation(b);
      },
      expected: 1,
    },
    {
      name: 'a re-initialisation moves on when the active one was archived meanwhile',
      act: async (s: WorkbenchStore, [a, b]: string[]) => {
        await s.getState().selectConversation(a);
        await conversationRepo.update(a, { archived: true });
        void b;
      },
      expected: 1,
    },
  ])('$name', async ({ act, expected }) => {
    const ids = await createMany('a', 'b', 'c');
    await act(store, ids);
    await store.getState().reloadAll();
    expect(store.getState().activeId).toBe(ids[expected]);
  });

  it('a reload while the user types keeps the editor text and the active conversation', async () => {
    const [, b] = await createMany('a', 'b');
    await store.getState().selectConversation(b);
    store.getState().setDraft('typed before');
    const reload = store.getState().reloadAll();
    store.getState().setDraft('typed during the reload');
    await reload;
    const s = store.getState();
    expect(s.activeId).toBe(b);
    expect(s.draft).toBe('typed during the reload');
    expect(s.drafts[b]).toBe('typed during the reload');
  });

  it('a conversation chosen while a reload runs stays chosen', async () => {
    const [a, b] = await createMany('a', 'b');
    await store.getState().selectConversation(a);
    const original = messageRepo.listByConversation.bind(messageRepo);
    // The user picks "b" just after the reload decided to reopen "a".
    vi.spyOn(messageRepo, 'listByConversation').mockImplementationOnce(async (id, db) => {
      const list = await original(id, db);
      await store.getState().selectConversation(b);
      return list;
    });
    await store.getState().reloadAll();
    expect(store.getState().activeId).toBe(b);
  });

  it('a reload overtaken by a newer one ends only once the newer one shows the lists', async () => {
    await createMany('a');
    // Written behind the store's back, as an import or a sync pull writes.
    await conversationRepo.create({ title: 'imported' });
    const first = store.getState().reloadAll();
    const second = store.getState().reloadAll();
    await first;
    expect(titles()).toContain('imported');
    await second;
  });

  it('keeps an unwritten draft of another conversation across a reload', async () => {
    const [a, b] = await createMany('a', 'b');
    await store.getState().selectConversation(a);
    vi.spyOn(conversationRepo, 'saveDraft').mockRejectedValueOnce(new Error('disk full'));
    store.getState().setDraft('not yet written');
    await store.getState().selectConversation(b);
    await store.getState().reloadAll();
    expect(store.getState().drafts[a]).toBe('not yet written');
  });
});

describe('drafts and selection', () => {
  it('typing then switching within 400 ms writes the draft, and returning shows it', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const [a, b] = await createMany('a', 'b');
    await store.getState().selectConversation(a);
    store.getState().setDraft('half a thought');
    await vi.advanceTimersByTimeAsync(100);
    await store.getState().selectConversation(b);
    await store.kernel.drafts.idle();
    expect((await stored(a))?.draft).toBe('half a thought');
    await store.getState().selectConversation(a);
    expect(store.getState().draft).toBe('half a thought');
  });

  it('writes a draft only after 400 ms of quiet', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const [a] = await createMany('a');
    const save = vi.spyOn(conversationRepo, 'saveDraft');
    store.getState().setDraft('x');
    await vi.advanceTimersByTimeAsync(399);
    store.getState().setDraft('xy');
    await vi.advanceTimersByTimeAsync(399);
    expect(save).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    await store.kernel.drafts.idle();
    expect(save).toHaveBeenCalledTimes(1);
    expect((await stored(a))?.draft).toBe('xy');
  });

  it('a late selection result never overrides a newer choice', async () => {
    const [a, b, c] = await createMany('a', 'b', 'c');
    await store.getState().selectConversation(a);
    const original = messageRepo.listByConversation.bind(messageRepo);
    vi.spyOn(messageRepo, 'listByConversation').mockImplementation(async (id, db) => {
      if (id === b) await new Promise((r) => setTimeout(r, 30));
      return original(id, db);
    });
    const slow = store.getState().selectConversation(b);
    await store.getState().selectConversation(c);
    await slow;
    expect(store.getState().activeId).toBe(c);
  });

  it('refuses to select an archived conversation', async () => {
    const [a, b] = await createMany('a', 'b');
    await store.getState().setConversationArchived(a, true);
    expect(store.getState().activeId).toBe(b);
    await store.getState().selectConversation(a);
    expect(store.getState().activeId).toBe(b);
  });
});

describe('createConversation', () => {
  it('a double press while the first runs creates one conversation', async () => {
    await Promise.all([store.getState().createConversation(), store.getState().createConversation()]);
    expect(titles()).toEqual(['新对话']);
    await store.getState().createConversation();
    expect(titles()).toEqual(['新对话', '新对话']);
  });

  it.each([
    [true, true, '1. \n\n\n\n\n\n\n\n'],
    [true, false, '1. '],
    [false, true, '\n\n\n\n\n\n\n\n'],
    [false, false, ''],
  ])('ordered list %s, bottom pad %s starts the draft as %j', async (ordered, pad, expected) => {
    await store.getState().updateSettings({ startWithOrderedList: ordered, bottomPadNewlines: pad });
    const save = vi.spyOn(conversationRepo, 'saveDraft');
    const resetBefore = store.getState().draftResetSeq;
    await store.getState().createConversation();
    const s = store.getState();
    const id = s.activeId!;
    expect(s.conversations.find((c) => c.id === id)?.title).toBe('新对话');
    expect(s.justCreatedId).toBe(id);
    expect(s.draft).toBe(expected);
    expect(s.drafts[id]).toBe(expected);
    expect(s.draftResetSeq).toBe(resetBefore + 1);
    expect((await stored(id))?.draft).toBe(expected);
    // Only this conversation's writes count: a store of an earlier test may still end a queued save.
    expect(save.mock.calls.filter(([savedId]) => savedId === id)).toHaveLength(expected === '' ? 0 : 1);
  });

  it('selects the last used fixed version and goes last above the line', async () => {
    const [a] = await createMany('a');
    await store.getState().moveConversation(a, 'down');
    const [b] = await createMany('b');
    const record = await stored(b);
    expect(record?.selectedFixedVersionId).toBe('builtin-fixed-save-token');
    expect(record?.aboveLine).toBe(true);
    expect(titles()).toEqual(['b', 'a']);
  });
});

describe('delete and archive', () => {
  /** archived "z", then "a" with a stored draft, then the active "b" with typing in flight. */
  async function fixture() {
    const [z, a, b] = await createMany('z', 'a', 'b');
    await store.getState().selectConversation(a);
    store.getState().setDraft('draft of a');
    await store.getState().selectConversation(b);
    await store.getState().setConversationArchived(z, true);
    store.getState().setDraft('typing in b');
    return { z, a, b };
  }

  it.each([
    ['deleting', (id: string) => store.getState().deleteConversation(id), '本地已永久删除'],
    ['archiving', (id: string) => store.getState().setConversationArchived(id, true), '已归档，可在设置中恢复'],
  ])('%s the active one opens the first open conversation with its own draft', async (_n, act, toast) => {
    const { a, b } = await fixture();
    await act(b);
    const s = store.getState();
    expect(s.activeId).toBe(a);
    expect(s.draft).toBe('draft of a');
    expect(s.messages).toEqual([]);
    expect(s.toasts.at(-1)).toMatchObject({ message: toast, type: 'info' });
  });

  it('signed in, deleting announces the cloud deletion and hands it over', async () => {
    const handOff = vi.fn(async () => undefined);
    store = createWorkbenchStore({ isSignedIn: () => true, onConversationsDeleted: handOff });
    await store.getState().init();
    const [a] = await createMany('a');
    await store.getState().deleteConversation(a);
    expect(store.getState().toasts.map((t) => t.message)).toEqual(['本地已永久删除，正在删除云端副本']);
    expect(handOff).toHaveBeenCalledWith(true);
  });

  it('deleting removes the record for good and never writes the cancelled draft', async () => {
    const { b } = await fixture();
    await store.getState().deleteConversation(b);
    await store.kernel.drafts.idle();
    expect(await stored(b)).toBeUndefined();
    expect(store.getState().drafts[b]).toBeUndefined();
  });

  it('archiving keeps the typed draft and restoring puts the conversation back in its place', async () => {
    const { z, b } = await fixture();
    await store.getState().setConversationArchived(b, true);
    expect((await stored(b))?.draft).toBe('typing in b');
    await store.getState().setConversationArchived(z, false);
    expect(titles()).toEqual(['z', 'a', 'b']);
    expect(store.getState().toasts.at(-1)?.message).toBe('已恢复对话');
  });

  it('deleting the last open conversation leaves none active', async () => {
    const [a] = await createMany('a');
    await store.getState().deleteConversation(a);
    expect(store.getState().activeId).toBeNull();
    expect(store.getState().draft).toBe('');
  });

  it('a failed deletion reaches the caller and raises no toast', async () => {
    const [a] = await createMany('a');
    vi.spyOn(conversationRepo, 'remove').mockRejectedValueOnce(new Error('boom'));
    await expect(store.getState().deleteConversation(a)).rejects.toThrow('boom');
    expect(store.getState().toasts).toEqual([]);
    expect(store.getState().activeId).toBe(a);
  });

  it('archiving fails and re-schedules the draft when the draft write fails', async () => {
    const [a, b] = await createMany('a', 'b');
    vi.spyOn(conversationRepo, 'saveDraft').mockRejectedValueOnce(new Error('disk full'));
    store.getState().setDraft('precious');
    await expect(store.getState().setConversationArchived(a, true)).rejects.toThrow('disk full');
    expect((await stored(a))?.archived).toBeUndefined();
    await store.kernel.drafts.flush();
    expect((await stored(b))?.draft).toBe('precious');
  });

  it('refuses actions before the store is ready', async () => {
    const cold = createWorkbenchStore();
    await cold.getState().createConversation();
    await cold.getState().deleteConversation('anything');
    cold.getState().setDraft('x');
    expect(cold.getState().conversations).toEqual([]);
    expect(cold.getState().draft).toBe('');
  });
});

describe('reordering', () => {
  it('moveConversation crosses the line and changes the store at once', async () => {
    const [a, b, c] = await createMany('a', 'b', 'c');
    const pending = store.getState().moveConversation(c, 'down');
    expect(store.getState().conversations.map((x) => [x.id, x.aboveLine])).toEqual([
      [a, true],
      [b, true],
      [c, false],
    ]);
    await pending;
    expect((await stored(c))?.aboveLine).toBe(false);
    await store.getState().moveConversation(c, 'down'); // bottom row: nothing
    await store.getState().moveConversation(a, 'up'); // top row: nothing
    await store.getState().moveConversation(c, 'up');
    expect(titles()).toEqual(['a', 'b', 'c']);
    expect((await stored(c))?.aboveLine).toBe(true);
  });

  it('an empty group above puts every open conversation below and leaves archived ones untouched', async () => {
    const [a, b, z] = await createMany('a', 'b', 'z');
    await store.getState().setConversationArchived(z, true);
    const archivedBefore = await stored(z);
    await store.getState().reorderConversations([], [b, a]);
    expect(store.getState().conversations.map((x) => [x.title, x.aboveLine, x.order])).toEqual([
      ['b', false, 1000],
      ['a', false, 2000],
      ['z', archivedBefore!.aboveLine, archivedBefore!.order],
    ]);
    expect(await stored(z)).toEqual(archivedBefore);
    await store.getState().reloadAll();
    const open = store.getState().conversations.filter((x) => !x.archived);
    expect(open.map((x) => x.title)).toEqual(['b', 'a']);
  });
});

describe('list actions show the one record they changed', () => {
  type Ids = { a: string; b: string; c: string; z: string };
  /** Open "a", "b" and the active "c" with typing in flight, and the archived "z". */
  async function fixture(): Promise<Ids> {
    const [z, a, b, c] = await createMany('z', 'a', 'b', 'c');
    await store.getState().setConversationArchived(z, true);
    await store.getState().selectConversation(c);
    store.getState().setDraft('typing in c');
    return { a, b, c, z };
  }

  /**
   * What the user sees: open rows in order; archived ones in the settings list, in
   * no particular order; drafts from the draft map (a record's own copy is what the
   * last read found, there only for a conversation the map lacks).
   */
  const shown = () => {
    const s = store.getState();
    const list = s.conversations.map(({ draft: _read, ...shownFields }) => shownFields);
    return {
      open: list.filter((x) => !x.archived),
      archived: list.filter((x) => x.archived).sort((x, y) => x.id.localeCompare(y.id)),
      activeId: s.activeId,
      draft: s.draft,
      drafts: s.drafts,
    };
  };

  it.each<[string, (ids: Ids) => Promise<unknown>]>([
    ['colour', ({ b }) => store.getState().setConversationColor(b, '#e03131')],
    ['rename', ({ b }) => store.getState().renameConversation(b, '新的标题')],
    ['tags', ({ b }) => store.getState().setConversationTags(b, ['工作'])],
    ['pin', ({ a }) => store.getState().toggledPinConversation(a)],
    ['below the line', ({ a }) => store.getState().setConversationAboveLine(a, false)],
    ['fixed version', ({ b }) => store.getState().setConversationFixedVersion(b, 'builtin-fixed-save-token')],
    ['archive another', ({ a }) => store.getState().setConversationArchived(a, true)],
    ['archive the active one', ({ c }) => store.getState().setConversationArchived(c, true)],
    ['restore', ({ z }) => store.getState().setConversationArchived(z, false)],
    ['delete another', ({ b }) => store.getState().deleteConversation(b)],
    ['delete the active one', ({ c }) => store.getState().deleteConversation(c)],
    ['create', () => store.getState().createConversation('新建的')],
    ['reorder', ({ a, b, c }) => store.getState().reorderConversations([c], [a, b])],
    ['move', ({ c }) => store.getState().moveConversation(c, 'down')],
  ])('%s: the store equals a reload without reading the list', async (_name, act) => {
    const ids = await fixture();
    const list = vi.spyOn(conversationRepo, 'list');
    await act(ids);
    await store.kernel.drafts.flush();
    expect(list).not.toHaveBeenCalled();
    const after = shown();
    await store.getState().reloadAll();
    expect(after).toEqual(shown());
  });

  it('a change during a reload that read the list before it keeps both', async () => {
    const { a, b } = await fixture();
    const read = conversationRepo.list.bind(conversationRepo);
    const release = deferred<void>();
    vi.spyOn(conversationRepo, 'list').mockImplementationOnce(async (db) => {
      const records = await read(db);
      await release.promise;
      return records;
    });
    // another tab renames "b"; this page's reload reads the list, then the colour of "a" changes
    await conversationRepo.update(b, { title: '别处改名' });
    const reload = store.getState().reloadAll();
    await vi.waitFor(() => expect(store.kernel.reading.conversations).toBe(1), { timeout: 10_000 });
    await store.getState().setConversationColor(a, '#e03131');
    release.resolve();
    await reload;
    await vi.waitFor(() => expect(store.kernel.reading.conversations).toBe(0), { timeout: 10_000 });
    const byId = new Map(store.getState().conversations.map((x) => [x.id, x]));
    expect([byId.get(a)?.color, byId.get(b)?.title]).toEqual(['#e03131', '别处改名']);
  });

  it('a change that finishes after a database switch began leaves the emptied store alone', async () => {
    const { b } = await fixture();
    const renamed = store.getState().renameConversation(b, '迟到的');
    const change = suspendWorkbench(store);
    await renamed;
    expect(store.getState().conversations).toEqual([]);
    expect((await stored(b))?.title).toBe('迟到的');
    change.end();
  });
});

describe('toasts', () => {
  it('numbers toasts and removes each 2600 ms after its own start, or at once on dismiss', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const s = store.getState();
    s.showToast('one');
    await vi.advanceTimersByTimeAsync(1000);
    s.showToast('two', 'error');
    s.showToast('three', 'success');
    expect(store.getState().toasts).toEqual([
      { id: 1, message: 'one', type: 'info' },
      { id: 2, message: 'two', type: 'error' },
      { id: 3, message: 'three', type: 'success' },
    ]);
    store.getState().dismissToast(3);
    await vi.advanceTimersByTimeAsync(1600);
    expect(store.getState().toasts.map((t) => t.id)).toEqual([2]);
    await vi.advanceTimersByTimeAsync(1000);
    expect(store.getState().toasts).toEqual([]);
  });
});
