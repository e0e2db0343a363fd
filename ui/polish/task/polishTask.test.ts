// The polishing task in the real store on a fresh database, with the scripted AI
// service as the provider and a recording page clipboard.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { startAiServiceDouble, type AiServiceDouble } from '../../../e2e/support/aiService';
import { deferred } from '../../lib/testDeferred';
import { conversationRepo, currentDatabase, fixedVersionRepo, messageRepo, parkedRepo } from '../../store';
import type { WorkbenchStore } from '../../workbench';
import { createPolishTask, type PolishStore } from './polishTask';
import { freshWorkbenchStore } from '../../workbench/testStore';

const PAD = '\n'.repeat(8);
const POLISHED = '**需求描述：**\n请整理登录流程。';
const REPLY = JSON.stringify({ type: 'document', markdown: POLISHED });

let service: AiServiceDouble;
let store: WorkbenchStore;
let polishStore: PolishStore;
const polish = () => polishStore.getState();
let clipboard: string[];
const state = () => store.getState();
const task = () => polish().promptPolishSession!;
const toasts = () => state().toasts.map((t) => t.message);
const stored = async (id: string) => (await conversationRepo.get(id, currentDatabase()))!;
const storedMessages = async (id: string) => (await messageRepo.listByConversation(id, currentDatabase())).map((m) => m.content);

beforeAll(async () => {
  service = await startAiServiceDouble();
});
afterAll(() => service.close());
beforeEach(async () => {
  service.reset();
  service.on('POST', '/v1/chat/completions', service.chatReply(REPLY));
  clipboard = [];
  Object.defineProperty(navigator, 'clipboard', {
    configurable: true,
    value: { writeText: vi.fn(async (text: string) => void clipboard.push(text)) },
  });
  store = await freshWorkbenchStore();
  polishStore = createPolishTask(store);
  await state().updateSettings({ aiBaseUrl: `${service.httpOrigin}/v1`, startWithOrderedList: false });
  await state().updateSettings({ aiApiKey: 'sk-task' });
});
afterEach(() => vi.restoreAllMocks());

/** A conversation with fixed content "Rules." whose draft is `draft`; gives its id. */
async function conversationWithDraft(draft: string, title = 'A'): Promise<string> {
  const rules = await fixedVersionRepo.create('Rules', 'Rules.');
  await state().reloadAll();
  await state().createConversation(title);
  const id = state().activeId!;
  await state().setConversationFixedVersion(id, rules.id);
  state().setDraft(draft);
  return id;
}

/** Starts a polish of the active draft and waits for its result. */
async function polishReady() {
  await polish().startAiOptimize();
  expect(task()).toMatchObject({ status: 'ready', result: POLISHED, progressPercent: 100, progressStage: 'editable' });
}

describe('starting a polish', () => {
  it('runs the stages to an editable result and opens the window', async () => {
    const id = await conversationWithDraft('帮我整理登录');
    const percents: number[] = [];
    const unsubscribe = polishStore.subscribe((s) => {
      const p = s.promptPolishSession?.progressPercent;
      if (p !== undefined && p !== percents.at(-1)) percents.push(p);
    });
    await polishReady();
    unsubscribe();
    expect(percents).toEqual([0, 10, 20, 55, 95, 100]);
    expect(polish()).toMatchObject({ composeOpen: true, promptPolishPresentation: 'expanded' });
    // The workbench sees the task, so its AI button knows when a polish runs.
    expect(state().promptPolishSession).toBe(polish().promptPolishSession);
    expect(task()).toMatchObject({ conversationId: id, sourceText: '帮我整理登录', fixedContentSnapshot: 'Rules.', resetDraftValue: PAD });
  });

  it('is unavailable for a blank draft and changes nothing', async () => {
    await conversationWithDraft('  \n ');
    expect(polish().preparePromptPolish()).toEqual({ disposition: 'unavailable', sourceConversationId: null, isSourceConversationActive: false });
    expect(polish().composeOpen).toBe(false);
  });

  it('records an error reply for a retry, which uses the same source text', async () => {
    await conversationWithDraft('草稿');
    service.on('POST', '/v1/chat/completions', { status: 401, json: {} });
    await polish().startAiOptimize();
    expect(task()).toMatchObject({ status: 'error', error: '请求失败（HTTP 401）：API Key 无效或已过期', progressStage: 'failed' });
    state().setDraft('草稿 changed');
    service.on('POST', '/v1/chat/completions', service.chatReply(REPLY));
    expect(await polish().requestPromptPolish()).toBe(true);
    expect(task()).toMatchObject({ status: 'ready', sourceText: '草稿', requestId: 2 });
  });

  it('cancels a running request; closing while polishing leaves a cancelled task', async () => {
    await conversationWithDraft('草稿');
    const held = deferred();
    service.on('POST', '/v1/chat/completions', { ...service.chatReply(REPLY), until: held.promise });
    const running = polish().startAiOptimize();
    await vi.waitFor(() => expect(task().progressPercent).toBe(20), { timeout: 10_000 });
    // A second request while polishing only reopens the window.
    polish().closeCompose();
    expect(await polish().requestPromptPolish()).toBe(true);
    expect(polish().composeOpen).toBe(true);

    polish().cancelPromptPolish();
    await running;
    expect(task()).toMatchObject({ status: 'cancelled', progressStage: 'cancelled', progressLabel: '已取消', progressPercent: 20 });
    held.resolve();
  });
});

describe('the two-step send', () => {
  it('records the source and the polished text, copies the merged polished text last and resets the draft', async () => {
    const id = await conversationWithDraft('帮我整理登录');
    await polishReady();
    polish().setPolishedPrompt(`${POLISHED}\n（已编辑）`);
    expect(await polish().sendPolishedPrompt()).toBe(true);

    expect(clipboard).toEqual(['帮我整理登录', `${POLISHED}\n（已编辑）\n\nRules.`]);
    expect(await storedMessages(id)).toEqual(['帮我整理登录', `${POLISHED}\n（已编辑）`]);
    expect(state().messages.map((m) => m.content)).toEqual(['帮我整理登录', `${POLISHED}\n（已编辑）`]);
    expect((await stored(id)).draft).toBe(PAD);
    expect(state().draft).toBe(PAD);
    expect(task()).toMatchObject({ actionStatus: 'committed', sendPhase: 'completed', error: null });
    expect(toasts()).toContain('已发送原文与润色结果并复制到剪贴板');
    expect(await polish().sendPolishedPrompt()).toBe(false);
  });

  it('rolls the polished message back when the step after it fails, and a retry sends only the polished text', async () => {
    const id = await conversationWithDraft('原文');
    await polishReady();
    const list = messageRepo.listByConversation.bind(messageRepo);
    vi.spyOn(messageRepo, 'listByConversation').mockRejectedValueOnce(new Error('读取失败'));
    expect(await polish().sendPolishedPrompt()).toBe(false);
    expect(await storedMessages(id)).toEqual(['原文']);
    expect((await stored(id)).draft).toBe('原文');
    expect(task()).toMatchObject({ actionStatus: 'idle', sendPhase: 'original-sent', error: '读取失败' });
    expect(task().originalMessageId).not.toBeNull();

    vi.mocked(messageRepo.listByConversation).mockImplementation(list);
    expect(await polish().sendPolishedPrompt()).toBe(true);
    expect(await storedMessages(id)).toEqual(['原文', POLISHED]);
    expect(clipboard.filter((text) => text === '原文')).toHaveLength(1);
  });

  it('locks the task when the rollback itself fails', async () => {
    await conversationWithDraft('原文');
    await polishReady();
    vi.spyOn(messageRepo, 'listByConversation').mockRejectedValueOnce(new Error('读取失败'));
    vi.spyOn(messageRepo, 'remove').mockRejectedValue(new Error('删除失败'));
    expect(await polish().sendPolishedPrompt()).toBe(false);
    expect(task()).toMatchObject({ actionStatus: 'committed', error: '发送状态无法确认，已锁定重复提交' });
    expect(toasts()).toContain('发送状态无法确认，已锁定重复提交');
    expect(await polish().sendPolishedPrompt()).toBe(false);
  });

  it('keeps the recorded source when the clipboard refuses the polished text', async () => {
    const id = await conversationWithDraft('原文');
    await polishReady();
    let writes = 0;
    Object.defineProperty(navigator, 'clipboard', {
      configurable: true,
      value: { writeText: vi.fn(async () => (++writes === 2 ? Promise.reject(new Error('剪贴板被拒绝')) : undefined)) },
    });
    expect(await polish().sendPolishedPrompt()).toBe(false);
    expect(task()).toMatchObject({ sendPhase: 'original-sent', actionStatus: 'idle', error: '剪贴板被拒绝' });
    expect(await storedMessages(id)).toEqual(['原文']);
  });
});

describe('the draft reset of a commit', () => {
  it.each([
    ['send', () => polish().sendPolishedPrompt()],
    ['park', () => polish().parkPolishedPrompt()],
  ])('lands after a slow save of the source text queued during the commit (%s)', async (_name, commit) => {
    const id = await conversationWithDraft('原文');
    await polishReady();
    await store.kernel.drafts.flush();
    const saveDraft = conversationRepo.saveDraft.bind(conversationRepo);
    const oldSave = deferred<void>();
    vi.spyOn(conversationRepo, 'saveDraft').mockImplementation(async (cid, text, db) => {
      if (text === '原文') await oldSave.promise;
      return saveDraft(cid, text, db);
    });
    // While the commit checks the source, the user types and deletes a letter and
    // the 400 ms of quiet pass: a save of the unchanged source text joins the queue.
    const get = conversationRepo.get.bind(conversationRepo);
    let retyped = false;
    vi.spyOn(conversationRepo, 'get').mockImplementation(async (cid, db) => {
      if (!retyped) {
        retyped = true;
        state().setDraft('原文x');
        state().setDraft('原文');
        void store.kernel.drafts.flush();
      }
      return get(cid, db);
    });
    const committed = commit();
    await vi.waitFor(async () => {
      const recorded = [...(await storedMessages(id)), ...(await parkedRepo.listByConversation(id, currentDatabase())).map((p) => p.content)];
      expect(recorded).toContain(POLISHED);
    }, { timeout: 15_000 });
    oldSave.resolve();
    expect(await committed).toBe(true);
    await store.kernel.drafts.idle();
    expect((await stored(id)).draft).toBe(PAD);
    expect(state().draft).toBe(PAD);
  });
});

describe('commits refused when the context moved on', () => {
  it.each([
    [
      'the source draft was edited',
      async () => state().setDraft('改过的草稿'),
      '来源会话草稿已修改，请返回原会话处理后再提交',
      false,
    ],
    [
      'the source conversation was deleted',
      async () => {
        const id = state().activeId!;
        await state().createConversation('B');
        await state().deleteConversation(id);
      },
      '来源会话已删除，无法提交润色结果',
      false,
    ],
    [
      'the database was switched',
      async () => store.setState({ dbEpoch: state().dbEpoch + 1 }),
      '账号、对话或原草稿已切换，请重新润色',
      true,
    ],
  ])('refuses when %s', async (_name, change, message, toasted) => {
    const id = await conversationWithDraft('原文');
    await polishReady();
    await change();
    expect(await polish().sendPolishedPrompt()).toBe(false);
    expect(task().error).toBe(message);
    expect(toasts().includes(message)).toBe(toasted);
    expect(await storedMessages(id)).toEqual([]);
  });

  it('works again once an edited source draft is undone', async () => {
    const id = await conversationWithDraft('原文');
    await polishReady();
    state().setDraft('原文!');
    expect(await polish().parkPolishedPrompt()).toBe(false);
    state().setDraft('原文');
    expect(await polish().parkPolishedPrompt()).toBe(true);
    expect(state().parked.map((p) => p.content)).toEqual([POLISHED]);
    expect((await stored(id)).draft).toBe(PAD);
    expect(clipboard).toEqual([]);
  });
});

describe('another polish while a result is unadopted', () => {
  it('asks before replacing; replacing starts a new task on the other draft', async () => {
    const a = await conversationWithDraft('A 的草稿', 'A');
    await polishReady();
    polish().closeCompose();
    await state().createConversation('B');
    const b = state().activeId!;
    state().setDraft('B 的草稿');

    expect(polish().preparePromptPolish()).toEqual({
      disposition: 'confirm-replace',
      sourceConversationId: a,
      isSourceConversationActive: false,
    });
    expect(polish().promptPolishReplacement).toMatchObject({ conversationId: b, sourceText: 'B 的草稿' });
    expect(polish().composeOpen).toBe(false);

    expect(await polish().replacePromptPolish()).toBe(true);
    expect(task()).toMatchObject({ conversationId: b, sourceText: 'B 的草稿', status: 'ready' });
    expect(polish().promptPolishReplacement).toBeNull();
  });

  it('reopens the window for the same draft without asking', async () => {
    await conversationWithDraft('同一草稿');
    await polishReady();
    polish().closeCompose();
    expect(polish().preparePromptPolish().disposition).toBe('resume-current');
    expect(polish().composeOpen).toBe(true);
  });

  it('drops the question with a note when the draft changed before the answer', async () => {
    await conversationWithDraft('A 的草稿', 'A');
    await polishReady();
    await state().createConversation('B');
    state().setDraft('B 的草稿');
    polish().preparePromptPolish();
    state().setDraft('B 的草稿，又改了');
    expect(await polish().replacePromptPolish()).toBe(false);
    expect(toasts()).toContain('当前内容已变化，旧结果已保留，请再次点击 AI优化');
    expect(task().sourceText).toBe('A 的草稿');
  });
});
