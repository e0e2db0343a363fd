import { beforeEach, describe, expect, it } from 'vitest';
import { messageRepo, parkedRepo } from '../../store';
import { freshCurrentDatabase } from '../../store/testDatabase';
import { createWorkbenchStore, type WorkbenchStore } from '../workbenchStore';
import type { SearchHit } from './searchCorpus';
import { DELETED_HIT_TOAST } from './searchSlice';

let store: WorkbenchStore;
let first: string;
let second: string;
const state = () => store.getState();

beforeEach(async () => {
  await freshCurrentDatabase();
  store = createWorkbenchStore();
  await state().init();
  await state().createConversation('一');
  first = state().activeId!;
  await state().createConversation('二');
  second = state().activeId!;
});

describe('setSearch', () => {
  it.each([
    ['empty text', ''],
    ['only spaces', '   '],
  ])('%s keeps the text and drops the highlight and the scroll request', (_name, text) => {
    store.setState({ highlightMessageId: 'm', highlightQuery: 'abc', pendingScroll: { messageId: 'm' } });
    state().setSearch(text);
    expect(state()).toMatchObject({ search: text, highlightMessageId: null, highlightQuery: '', pendingScroll: null });
  });

  it('keeps the highlight while the text is not blank', () => {
    store.setState({ highlightMessageId: 'm', highlightQuery: 'abc' });
    state().setSearch('abcd');
    expect(state()).toMatchObject({ search: 'abcd', highlightMessageId: 'm', highlightQuery: 'abc' });
  });
});

describe('jumpToSearchHit', () => {
  const hit = (patch: Partial<SearchHit>): SearchHit => ({
    kind: 'conversation',
    conversationId: first,
    conversationTitle: '一',
    snippet: '',
    ...patch,
  });

  it('opens a message hit’s conversation and asks to scroll to and mark the message', async () => {
    const message = await messageRepo.create(first, 'xABCx');
    state().setSearch('abc');
    await state().jumpToSearchHit(hit({ kind: 'message', messageId: message.id }));
    expect(state().activeId).toBe(first);
    expect(state().messages.map((m) => m.id)).toEqual([message.id]);
    expect(state()).toMatchObject({
      highlightMessageId: message.id,
      highlightQuery: 'abc',
      pendingScroll: { messageId: message.id },
    });
  });

  it('asks the right column to scroll to a parked hit', async () => {
    const parked = await parkedRepo.create(first, '挂起的想法');
    await state().jumpToSearchHit(hit({ kind: 'parked', parkedId: parked.id }));
    expect(state().activeId).toBe(first);
    expect(state().pendingScroll).toEqual({ parkedId: parked.id });
  });

  it('only opens the conversation of a title hit, in the active conversation too', async () => {
    store.setState({ pendingScroll: { messageId: 'old' } });
    await state().jumpToSearchHit(hit({ conversationId: second }));
    expect(state().activeId).toBe(second);
    expect(state().pendingScroll).toBeNull();
  });

  it('says so for a hit whose conversation no longer exists, and changes nothing else', async () => {
    await state().jumpToSearchHit(hit({ kind: 'message', conversationId: 'gone', messageId: 'm1' }));
    expect(state()).toMatchObject({ activeId: second, highlightMessageId: null, pendingScroll: null });
    expect(state().toasts.map((t) => [t.message, t.type])).toEqual([[DELETED_HIT_TOAST, 'info']]);
  });

  it('drops the jump when another conversation was chosen meanwhile', async () => {
    const message = await messageRepo.create(first, 'abc');
    await state().createConversation('三');
    const third = state().activeId!;
    await state().selectConversation(second);
    const jump = state().jumpToSearchHit(hit({ kind: 'message', messageId: message.id }));
    // The user's own choice, made after the jump began, wins.
    const own = state().selectConversation(third);
    await Promise.all([jump, own]);
    expect(state()).toMatchObject({ activeId: third, highlightMessageId: null, pendingScroll: null });
  });

  it('consumePendingScroll clears the request but keeps the mark', () => {
    store.setState({ highlightMessageId: 'm', pendingScroll: { messageId: 'm' } });
    state().consumePendingScroll();
    expect(state()).toMatchObject({ highlightMessageId: 'm', pendingScroll: null });
  });
});
