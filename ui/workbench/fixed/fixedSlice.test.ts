import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { conversationRepo, currentDatabase, settingsRepo } from '../../store';
import type { WorkbenchStore } from '../workbenchStore';
import { freshWorkbenchStore } from '../testStore';

let store: WorkbenchStore;
const state = () => store.getState();
const names = () => state().fixedVersions.map((v) => v.name);

beforeEach(async () => {
  store = await freshWorkbenchStore();
});
afterEach(() => {
  vi.unstubAllGlobals();
});

describe('deleteFixedVersion', () => {
  it('leaves every conversation and the default of new ones at none, with a tombstone', async () => {
    const versionId = 'builtin-fixed-save-token';
    expect(state().settings.lastUsedFixedVersionId).toBe(versionId);
    await state().createConversation('甲');
    const a = state().activeId!;
    await state().createConversation('乙');
    const b = state().activeId!;
    await state().createConversation('丙');
    const c = state().activeId!;
    await state().setConversationFixedVersion(c, 'builtin-fixed-regular');
    await state().setConversationFixedVersion(b, versionId);

    await state().deleteFixedVersion(versionId);

    const choice = (id: string) => state().conversations.find((x) => x.id === id)?.selectedFixedVersionId;
    expect([choice(a), choice(b), choice(c)]).toEqual([null, null, 'builtin-fixed-regular']);
    expect((await conversationRepo.get(a, currentDatabase()))?.selectedFixedVersionId).toBeNull();
    expect(state().settings.lastUsedFixedVersionId).toBeNull();
    expect((await settingsRepo.get()).lastUsedFixedVersionId).toBeNull();
    expect(state().fixedVersions.some((v) => v.id === versionId)).toBe(false);
    expect(await currentDatabase().tombstones.get(`fixedContents:${versionId}`)).toMatchObject({
      collection: 'fixedContents',
      id: versionId,
    });

    await state().createConversation('丁');
    expect(choice(state().activeId!)).toBeNull();
  });
});

describe('pool edits', () => {
  it('adds new versions at the end, edits and reorders them', async () => {
    await state().createFixedVersion('新版本', '');
    await state().createFixedVersion('新版本', '');
    expect(names()).toEqual(['常规', '直接上线', '节省Token', '新版本', '新版本']);
    expect(state().fixedVersions.map((v) => v.order)).toEqual([1000, 2000, 3000, 4000, 5000]);

    const [first, , , added] = state().fixedVersions;
    await state().updateFixedVersion(added.id, { name: '发布', content: '  原样保存\n' });
    expect(state().fixedVersions[3]).toMatchObject({ name: '发布', content: '  原样保存\n' });

    const ids = state().fixedVersions.map((v) => v.id);
    await state().reorderFixedVersions([added.id, ...ids.filter((id) => id !== added.id)]);
    expect(names()[0]).toBe('发布');
    expect(state().fixedVersions.map((v) => v.order)).toEqual([1000, 2000, 3000, 4000, 5000]);
    expect(state().fixedVersions[1].id).toBe(first.id);
  });
});

describe('copyFixedContent', () => {
  it.each([
    { name: 'copies the content alone', fail: null, toast: { message: '已复制固定内容', type: 'success' } },
    { name: 'shows the clipboard failure', fail: new Error('剪贴板不可用'), toast: { message: '剪贴板不可用', type: 'error' } },
    { name: 'falls back to a generic failure', fail: new Error(''), toast: { message: '复制失败', type: 'error' } },
  ])('$name', async ({ fail, toast }) => {
    const writeText = vi.fn(async () => {
      if (fail) throw fail;
    });
    vi.stubGlobal('navigator', { clipboard: { writeText } });
    const version = state().fixedVersions.find((v) => v.id === 'builtin-fixed-regular')!;
    await state().copyFixedContent(version.id);
    expect(writeText).toHaveBeenCalledWith(version.content);
    expect(state().toasts.at(-1)).toMatchObject(toast);
  });

  it('does nothing for a version that is not in the store', async () => {
    const writeText = vi.fn(async () => undefined);
    vi.stubGlobal('navigator', { clipboard: { writeText } });
    await state().copyFixedContent('gone');
    expect(writeText).not.toHaveBeenCalled();
    expect(state().toasts).toEqual([]);
  });
});
