import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  conversationRepo,
  currentDatabase,
  currentDatabaseName,
  fixedVersionRepo,
  messageRepo,
  parkedRepo,
} from '../../store';
import { deferred } from '../../lib/testDeferred';
import type { WorkbenchStore } from '../workbenchStore';
import { CONVERSATION_GONE_TOAST } from './commitSteps';
import { freshWorkbenchStore } from '../testStore';

const PAD = '\n'.repeat(8);
let store: WorkbenchStore;
let clipboard: { texts: string[]; writeText: ReturnType<typeof vi.fn> };

const state = () => store.getState();
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));
const toastTexts = () => state().toasts.map((t) => [t.message, t.type]);
const storedDraft = async (id: string) => (await conversationRepo.get(id, currentDatabase()))?.draft;

/** A page clipboard whose writes are recorded (or refused with `reason`). */
function installClipboard(reason?: unknown) {
  const texts: string[] = [];
  const writeText = vi.fn(async (text: string) => {
    if (reason !== undefined) throw reason;
    texts.push(text);
  });
  Object.defineProperty(navigator, 'clipboard', { configurable: true, value: { writeText } });
  clipboard = { texts, writeText };
}

/** A fresh database with one conversation whose fixed content is "Rules.". */
async function openConversation(options: { pad?: boolean } = {}) {
  store = await freshWorkbenchStore();
  await state().updateSettings({ bottomPadNewlines: options.pad ?? true, startWithOrderedList: false });
  const rules = await fixedVersionRepo.create('Rules', 'Rules.');
  await state().reloadAll();
  await state().createConversation('c');
  const id = state().activeId!;
  await state().setConversationFixedVersion(id, rules.id);
  return { id, rulesId: rules.id };
}

async function sendText(text: string) {
  state().setDraft(text);
  await state().sendMessage();
}

beforeEach(() => installClipboard());
afterEach(() => {
  vi.restoreAllMocks();
});

describe('sendMessage', () => {
  it.each([
    ['padding on', true, PAD],
    ['padding off', false, ''],
  ])('copies the merge, records the draft alone and resets it (%s)', async (_name, pad, cleared) => {
    const { id } = await openConversation({ pad });
    const resets = state().draftResetSeq;
    await sendText('Hello');

    expect(clipboard.texts).toEqual(['Hello\n\nRules.']);
    expect(state().messages.map((m) => m.content)).toEqual(['Hello']);
    expect((await messageRepo.listByConversation(id)).map((m) => m.content)).toEqual(['Hello']);
    expect(state().draft).toBe(cleared);
    expect(state().drafts[id]).toBe(cleared);
    expect(state().draftResetSeq).toBe(resets + 1);
    expect(toastTexts()).toContainEqual(['已合并复制到剪贴板', 'success']);
    expect(await storedDraft(id)).toBe(cleared);
  });

  it('leaves no debounced write of the old text behind and clears the pending mark', async () => {
    const { id } = await openConversation();
    state().setDraft('typed just before sending');
    expect(store.kernel.drafts.pendingIn(currentDatabaseName()).has(id)).toBe(true);
    await state().sendMessage();
    await sleep(500);
    expect(await storedDraft(id)).toBe(PAD);
    expect(store.kernel.drafts.pendingIn(currentDatabaseName()).has(id)).toBe(false);
  });

  it.each([
    ['send', () => state().sendMessage()],
    ['park', () => state().parkDraft()],
  ])('a slow save of the old text never lands after the cleared draft (%s)', async (_name, commit) => {
    const { id } = await openConversation();
    const saveDraft = conversationRepo.saveDraft.bind(conversationRepo);
    const oldSave = deferred<void>();
    vi.spyOn(conversationRepo, 'saveDraft').mockImplementation(async (cid, text, db) => {
      if (text === 'old text') await oldSave.promise;
      return saveDraft(cid, text, db);
    });
    state().setDraft('old text');
    const queued = store.kernel.drafts.flush();
    const committed = commit();
    // the record is written while the old text still waits on the draft chain
    await vi.waitFor(async () => {
      const recorded = [...(await messageRepo.listByConversation(id)), ...(await parkedRepo.listByConversation(id))];
      expect(recorded.map((r) => r.content)).toContain('old text');
    });
    oldSave.resolve();
    await Promise.all([queued, committed]);
    await store.kernel.drafts.idle();
    expect(await storedDraft(id)).toBe(PAD);
  });

  it('shows the new card last as soon as it is recorded, and settles once the cleared draft is stored', async () => {
    const { id } = await openConversation();
    await sendText('first');
    const saveDraft = conversationRepo.saveDraft.bind(conversationRepo);
    const held = deferred<void>();
    vi.spyOn(conversationRepo, 'saveDraft').mockImplementation(async (cid, text, db) => {
      await held.promise;
      return saveDraft(cid, text, db);
    });
    const listRead = vi.spyOn(messageRepo, 'listByConversation');
    state().setDraft('second');
    let settled = false;
    const sending = state()
      .sendMessage()
      .then(() => (settled = true));

    await vi.waitFor(() => expect(state().messages.map((m) => m.content)).toEqual(['first', 'second']));
    expect(state().draft).toBe(PAD);
    expect(toastTexts()).toContainEqual(['已合并复制到剪贴板', 'success']);
    expect(settled).toBe(false);
    held.resolve();
    await sending;
    expect(await storedDraft(id)).toBe(PAD);
    // The list shown was extended, not read back from the database.
    expect(listRead).not.toHaveBeenCalled();
  });

  it('keeps trailing padding in the message and before the separator', async () => {
    await openConversation();
    await sendText(`Hello${PAD}`);
    expect(clipboard.texts).toEqual([`Hello${PAD}\n\nRules.`]);
    expect(state().messages[0].content).toBe(`Hello${PAD}`);
  });

  it.each([
    ['fixed content of only white space', async () => fixedVersionRepo.create('Blank', '  \n \n'), 'Hello'],
    ['no fixed version', async () => null, 'Hello'],
  ])('copies the draft alone with %s', async (_name, makeVersion, expected) => {
    const { id } = await openConversation();
    const version = await makeVersion();
    await state().reloadAll();
    await state().setConversationFixedVersion(id, version?.id ?? null);
    await sendText('Hello');
    expect(clipboard.texts).toEqual([expected]);
  });

  it('copies the draft alone when the selected version was deleted', async () => {
    const { rulesId } = await openConversation();
    // Only the store's list loses it: a sync can leave a choice naming a version that is gone.
    store.setState({ fixedVersions: state().fixedVersions.filter((v) => v.id !== rulesId) });
    await sendText('Hello');
    expect(clipboard.texts).toEqual(['Hello']);
  });

  it('refuses a blank draft without touching the clipboard', async () => {
    await openConversation();
    await sendText(` \n${PAD}`);
    expect(clipboard.writeText).not.toHaveBeenCalled();
    expect(state().messages).toEqual([]);
  });

  it.each([
    ['with its message', new Error('Write permission denied.'), 'Write permission denied.'],
    ['without a message', new Error(''), '复制失败'],
  ])('a clipboard failure %s records nothing and keeps the draft', async (_name, reason, shown) => {
    const { id } = await openConversation();
    installClipboard(reason);
    await sendText('Hello');
    expect(toastTexts()).toContainEqual([shown, 'error']);
    expect(state().messages).toEqual([]);
    expect(await messageRepo.listByConversation(id)).toEqual([]);
    expect(state().draft).toBe('Hello');
  });

  it('copies but records nothing when the conversation changes during the clipboard wait', async () => {
    const { id: first } = await openConversation();
    await state().createConversation('second');
    const second = state().activeId!;
    await state().selectConversation(first);
    let release!: () => void;
    clipboard.writeText.mockImplementationOnce(
      (text: string) =>
        new Promise<void>((resolve) => {
          clipboard.texts.push(text);
          release = resolve;
        }),
    );
    state().setDraft('Hello');
    const sending = state().sendMessage();
    await vi.waitFor(() => expect(clipboard.texts).toEqual(['Hello\n\nRules.']));
    await state().selectConversation(second);
    release();
    await sending;

    expect(await messageRepo.listByConversation(first)).toEqual([]);
    expect(await messageRepo.listByConversation(second)).toEqual([]);
    expect(state().drafts[first]).toBe('Hello');
    expect(toastTexts()).not.toContainEqual(['已合并复制到剪贴板', 'success']);
  });

  it('puts the draft save back when recording fails', async () => {
    const { id } = await openConversation();
    vi.spyOn(messageRepo, 'create').mockRejectedValueOnce(new Error('disk full'));
    state().setDraft('Hello');
    await expect(state().sendMessage()).rejects.toThrow('disk full');
    expect(state().draft).toBe('Hello');
    await sleep(500);
    expect(await storedDraft(id)).toBe('Hello');
  });
});

describe('parkDraft', () => {
  it('parks the draft as it stands, with no clipboard, and resets the draft', async () => {
    const { id } = await openConversation();
    state().setDraft(`Idea${PAD}`);
    await state().parkDraft();
    expect(clipboard.writeText).not.toHaveBeenCalled();
    expect(state().parked.map((p) => [p.content, p.title])).toEqual([[`Idea${PAD}`, '']]);
    expect(state().draft).toBe(PAD);
    expect(toastTexts()).toContainEqual(['挂起成功', 'success']);
    await sleep(500);
    expect(await storedDraft(id)).toBe(PAD);
  });
});

describe('convertParkedToSend', () => {
  it('copies the merge, appends a message, tombstones the parked item and leaves the draft alone', async () => {
    const { id } = await openConversation();
    await sendText('first');
    const parked = await parkedRepo.create(id, 'parked idea', '', currentDatabase());
    await state().reloadAll();
    state().setDraft('still typing');
    await state().convertParkedToSend(parked.id);

    expect(clipboard.texts.at(-1)).toBe('parked idea\n\nRules.');
    expect(state().messages.map((m) => m.content)).toEqual(['first', 'parked idea']);
    expect(state().parked).toEqual([]);
    expect(await currentDatabase().tombstones.get(`parked:${parked.id}`)).toMatchObject({ collection: 'parked' });
    expect(state().draft).toBe('still typing');
    expect(toastTexts()).toContainEqual(['已转为发送并复制', 'success']);
  });
});

describe('message actions', () => {
  it('copies an old message merged with the fixed version chosen now', async () => {
    const { id } = await openConversation();
    await sendText('Hello');
    const newer = await fixedVersionRepo.create('Newer', 'Newer rules.');
    await state().reloadAll();
    await state().setConversationFixedVersion(id, newer.id);
    await state().copyMessage(state().messages[0].id);
    expect(clipboard.texts.at(-1)).toBe('Hello\n\nNewer rules.');
    expect(toastTexts()).toContainEqual(['已复制（含固定内容）', 'success']);
  });

  it('back-fill replaces the draft and deletes the message with a tombstone', async () => {
    const { id } = await openConversation();
    await sendText('sent text');
    const sent = state().messages[0];
    state().setDraft('unsaved text');
    await state().backfillMessage(sent.id);
    expect(state().draft).toBe('sent text');
    expect(state().messages).toEqual([]);
    expect(await messageRepo.listByConversation(id)).toEqual([]);
    expect(await currentDatabase().tombstones.get(`messages:${sent.id}`)).toBeDefined();
  });

  it('reorders, stars and edits through the repository', async () => {
    const { id } = await openConversation();
    for (const text of ['a', 'b', 'c']) await sendText(text);
    const [a, b, c] = state().messages.map((m) => m.id);

    await state().reorderMessages([c, a, b]);
    expect(state().messages.map((m) => m.content)).toEqual(['c', 'a', 'b']);
    expect((await messageRepo.listByConversation(id)).map((m) => m.order)).toEqual([1000, 2000, 3000]);

    await state().toggleStarMessage(a);
    expect(state().messages.find((m) => m.id === a)?.starred).toBe(true);
    await state().toggleStarMessage(a);
    expect((await messageRepo.listByConversation(id)).find((m) => m.id === a)?.starred).toBe(false);

    await state().editMessage(b, 'b edited');
    expect(state().messages.map((m) => m.content)).toEqual(['c', 'a', 'b edited']);
  });
});

describe('a second press while the first runs', () => {
  it.each([
    ['send', () => state().sendMessage(), async (id: string) => (await messageRepo.listByConversation(id, currentDatabase())).length],
    ['park', () => state().parkDraft(), async (id: string) => (await parkedRepo.listByConversation(id, currentDatabase())).length],
  ])('%s records the draft once', async (_name, press, count) => {
    const { id } = await openConversation();
    state().setDraft('一次');
    await Promise.all([press(), press()]);
    expect(await count(id)).toBe(1);
  });

  it('convert to send records the parked item once', async () => {
    const { id } = await openConversation();
    state().setDraft('挂起的');
    await state().parkDraft();
    const parkedId = state().parked[0].id;
    await Promise.all([state().convertParkedToSend(parkedId), state().convertParkedToSend(parkedId)]);
    expect((await messageRepo.listByConversation(id, currentDatabase())).length).toBe(1);
  });
});

describe('a conversation deleted in another tab', () => {
  it.each([
    ['send', () => state().sendMessage()],
    ['park', () => state().parkDraft()],
  ])('refuses %s with a message and records nothing', async (_name, press) => {
    const { id } = await openConversation();
    state().setDraft('孤儿');
    // Another tab deletes the record behind this store's back.
    await currentDatabase().conversations.delete(id);
    await press();
    expect(await messageRepo.listByConversation(id, currentDatabase())).toEqual([]);
    expect(await parkedRepo.listByConversation(id, currentDatabase())).toEqual([]);
    expect(toastTexts()).toContainEqual([CONVERSATION_GONE_TOAST, 'error']);
    expect(clipboard.texts).toEqual([]);
    expect(state().draft).toBe('孤儿');
  });
});
