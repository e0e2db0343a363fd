import { beforeEach, describe, expect, it, vi } from 'vitest';
import { deleteMirror, scheduleMirrorWrite } from './mirror';
import { conversationRepo } from './conversationRepo';
import { CorpusDatabase } from './database';
import { favoriteRepo } from './favoriteRepo';
import { fixedVersionRepo } from './fixedVersionRepo';
import { messageRepo } from './messageRepo';
import { parkedRepo } from './parkedRepo';
import { freshCurrentDatabase } from './testDatabase';

vi.mock('../platform', async (original) => ({
  ...(await original<typeof import('../platform')>()),
  // The owner of a removed child is looked up only where a mirror exists.
  mirrorEnabled: () => true,
}));
vi.mock('./mirror', async (original) => ({
  ...(await original<typeof import('./mirror')>()),
  scheduleMirrorWrite: vi.fn(),
  deleteMirror: vi.fn(),
}));

let conversationId: string;
let messageId: string;
let parkedId: string;

beforeEach(async () => {
  await freshCurrentDatabase();
  conversationId = (await conversationRepo.create({ title: 't' })).id;
  messageId = (await messageRepo.create(conversationId, 'm')).id;
  parkedId = (await parkedRepo.create(conversationId, 'p')).id;
  vi.mocked(scheduleMirrorWrite).mockClear();
  vi.mocked(deleteMirror).mockClear();
});

describe('the conversation mirror', () => {
  it.each([
    ['conversation create', () => conversationRepo.create({ title: 'x' }), 'new'],
    ['conversation update', () => conversationRepo.update(conversationId, { title: 'x' }), 'same'],
    ['message create', () => messageRepo.create(conversationId, 'x'), 'same'],
    ['message update', () => messageRepo.update(messageId, { starred: true }), 'same'],
    ['message remove', () => messageRepo.remove(messageId), 'same'],
    ['message reorder', () => messageRepo.reorder([messageId]), 'same'],
    ['parked create', () => parkedRepo.create(conversationId, 'x'), 'same'],
    ['parked update', () => parkedRepo.update(parkedId, { pinned: true }), 'same'],
    ['parked remove', () => parkedRepo.remove(parkedId), 'same'],
    ['parked reorder', () => parkedRepo.reorder([parkedId]), 'same'],
    ['draft save', () => conversationRepo.saveDraft(conversationId, 'x'), 'none'],
    ['line flag', () => conversationRepo.setAboveLine(conversationId, false), 'none'],
    ['conversation reorder', () => conversationRepo.reorder([], [conversationId]), 'none'],
    ['fixed version create', () => fixedVersionRepo.create('n', 'c'), 'none'],
    ['favourite create', () => favoriteRepo.create('n', 'c'), 'none'],
  ] as const)('is refreshed after %s: %s', async (_name, operation, expected) => {
    await operation();
    const calls = vi.mocked(scheduleMirrorWrite).mock.calls.map(([id]) => id);
    if (expected === 'none') expect(calls).toEqual([]);
    else if (expected === 'same') expect(calls).toEqual([conversationId]);
    else expect(calls).toEqual([expect.not.stringMatching(conversationId)]);
  });

  it('is deleted with its conversation, but only for the current database', async () => {
    await conversationRepo.remove(conversationId);
    expect(deleteMirror).toHaveBeenCalledWith(conversationId);

    vi.mocked(deleteMirror).mockClear();
    const other = new CorpusDatabase('vesko-corpus-u-elsewhere');
    await conversationRepo.remove('elsewhere', other);
    expect(deleteMirror).not.toHaveBeenCalled();
    other.close();
  });
});
