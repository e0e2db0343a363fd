import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BRIDGE_GLOBAL } from '../platform';
import { currentDatabase } from './database';
import type { Conversation } from './types';
import { deleteMirror, MIRROR_DELAY_MS, scheduleMirrorWrite, writeMirrorNow } from './mirror';

type Call = [string, Record<string, unknown>];

const scope = globalThis as Record<string, unknown>;
let calls: Call[];
let failWith: string | undefined;

function conversation(id: string, title: string, selectedFixedVersionId: string | null = null): Conversation {
  return {
    id,
    title,
    color: '',
    tags: [],
    pinned: false,
    aboveLine: true,
    draft: '',
    order: 1000,
    selectedFixedVersionId,
    createdAt: 0,
    updatedAt: 0,
  };
}

const writes = () => calls.filter(([name]) => name === 'write_conversation_md');

beforeEach(async () => {
  calls = [];
  failWith = undefined;
  scope[BRIDGE_GLOBAL] = {
    invoke: async (name: string, args: Record<string, unknown>) => {
      calls.push([name, args]);
      if (failWith) throw new Error(failWith);
      return null;
    },
  };
  const db = currentDatabase();
  await Promise.all([db.conversations.clear(), db.messages.clear(), db.fixedVersions.clear()]);
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  delete scope[BRIDGE_GLOBAL];
});

describe('scheduleMirrorWrite', () => {
  it('coalesces a burst into one write of the state when the timer fires', async () => {
    const db = currentDatabase();
    await db.conversations.put(conversation('c1', 'first'));
    scheduleMirrorWrite('c1');
    vi.advanceTimersByTime(MIRROR_DELAY_MS - 1);
    await db.conversations.update('c1', { title: 'renamed' });
    scheduleMirrorWrite('c1');
    vi.advanceTimersByTime(MIRROR_DELAY_MS - 1);
    expect(calls).toEqual([]);
    vi.advanceTimersByTime(1);
    await vi.waitFor(() => expect(writes()).toHaveLength(1));
    expect(writes()[0][1]).toMatchObject({ id: 'c1', title: 'renamed' });
    expect(writes()[0][1].content).toMatch(/^# renamed\n/);
  });

  it('keeps the timers of different conversations apart', async () => {
    const db = currentDatabase();
    await db.conversations.bulkPut([conversation('c1', 'one'), conversation('c2', 'two')]);
    scheduleMirrorWrite('c1');
    vi.advanceTimersByTime(200);
    scheduleMirrorWrite('c2');
    vi.advanceTimersByTime(200);
    await vi.waitFor(() => expect(writes().map(([, args]) => args.id)).toEqual(['c1']));
    vi.advanceTimersByTime(200);
    await vi.waitFor(() => expect(writes().map(([, args]) => args.id)).toEqual(['c1', 'c2']));
  });

  it('does nothing in a browser or without an id', async () => {
    await currentDatabase().conversations.put(conversation('c1', 'one'));
    scheduleMirrorWrite('');
    deleteMirror('');
    delete scope[BRIDGE_GLOBAL];
    scheduleMirrorWrite('c1');
    deleteMirror('c1');
    await writeMirrorNow('c1');
    vi.advanceTimersByTime(MIRROR_DELAY_MS);
    expect(vi.getTimerCount()).toBe(0);
    expect(calls).toEqual([]);
  });
});

describe('deleteMirror', () => {
  it('cancels the pending write and deletes the file', async () => {
    await currentDatabase().conversations.put(conversation('c1', 'one'));
    scheduleMirrorWrite('c1');
    deleteMirror('c1');
    vi.advanceTimersByTime(MIRROR_DELAY_MS);
    await vi.waitFor(() => expect(calls).toEqual([['delete_conversation_md', { id: 'c1' }]]));
  });

  it('logs a refused delete with its prefix', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    failWith = 'create_dir_all: denied';
    deleteMirror('c1');
    await vi.waitFor(() => expect(log).toHaveBeenCalledWith('[mdMirror] delete failed:', 'create_dir_all: denied'));
  });
});

describe('writeMirrorNow', () => {
  it('writes nothing for a conversation that no longer exists', async () => {
    await writeMirrorNow('gone');
    expect(calls).toEqual([]);
  });

  it('names the selected fixed version only while it exists', async () => {
    const db = currentDatabase();
    await db.conversations.put(conversation('c1', 'one', 'f1'));
    await db.fixedVersions.put({ id: 'f1', name: '规则', content: 'x', order: 1000, updatedAt: 0 });
    await writeMirrorNow('c1');
    await db.fixedVersions.delete('f1');
    await writeMirrorNow('c1');
    expect(writes()[0][1].content).toContain(' · 固定内容: 规则 -->');
    expect(writes()[1][1].content).not.toContain('固定内容');
  });

  it('sorts messages by order and logs a refused write with its prefix', async () => {
    const db = currentDatabase();
    await db.conversations.put(conversation('c1', 'one'));
    await db.messages.bulkPut([
      { id: 'm2', conversationId: 'c1', content: 'later', starred: false, order: 2000, createdAt: 0, updatedAt: 0 },
      { id: 'm1', conversationId: 'c1', content: 'earlier', starred: false, order: 1000, createdAt: 0, updatedAt: 0 },
      { id: 'mx', conversationId: 'c2', content: 'other', starred: false, order: 500, createdAt: 0, updatedAt: 0 },
    ]);
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    failWith = 'write: No space left on device';
    await writeMirrorNow('c1');
    const content = String(writes()[0][1].content);
    expect(content.indexOf('earlier')).toBeLessThan(content.indexOf('later'));
    expect(content).not.toContain('other');
    expect(log).toHaveBeenCalledWith('[mdMirror] write failed:', 'write: No space left on device');
  });
});
