// Two service instances on one PostgreSQL database, as behind a load balancer:
// what one accepts the other serves, racing pushes never share a version, and
// a device pulling by version misses nothing.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { pull, push, signIn, startService, tempFolder, type Service } from './service.ts';

const database = process.env.LUMARO_TEST_DATABASE ?? '';

describe.skipIf(!database.startsWith('postgres'))('two instances sharing one PostgreSQL database', () => {
  const folder = tempFolder();
  let first: Service;
  let second: Service;

  beforeAll(async () => {
    // Both start at once: the schema is migrated by one while the other waits.
    const sink = `${folder.path}/codes.jsonl`;
    [first, second] = await Promise.all([startService(database, sink), startService(database, sink)]);
  });
  afterAll(async () => {
    await Promise.all([first?.stop(), second?.stop()]);
    folder.remove();
  });

  it('serves through one instance what was pushed through the other, token included', async () => {
    const token = await signIn(first);
    const answer = await push(first.origin, token, {
      conversations: [{ id: 'c1', title: '对话', updatedAt: 10 }],
      messages: [{ id: 'm1', conversationId: 'c1', content: '你好 "引号"', updatedAt: 10 }],
    });
    expect(answer).toMatchObject({ applied: 2, stale: false });
    const pulled = await pull(second.origin, token, 0);
    expect(pulled.version).toBe(answer.version);
    expect(pulled.data?.messages).toEqual([{ id: 'm1', conversationId: 'c1', content: '你好 "引号"', updatedAt: 10 }]);
    // A stale base through the second instance sees the first instance's version.
    const again = await push(second.origin, token, { favorites: [{ id: 'f1', updatedAt: 1 }] }, 0);
    expect(again).toMatchObject({ stale: true, version: answer.version + 1 });
  });

  it('gives racing pushes through both instances versions of their own, and a pull by version misses none', async () => {
    const token = await signIn(second);
    const writers = 6;
    const pushesEach = 8;
    const versions: number[] = [];
    const seen = new Set<string>();
    let writing = true;

    // A device that keeps pulling by version, alternating instances, as a client does.
    const reader = (async () => {
      let since = 0;
      for (let round = 0; writing; round++) {
        const pulled = await pull(round % 2 ? first.origin : second.origin, token, since);
        for (const record of pulled.data?.favorites ?? []) seen.add(record.id);
        since = pulled.version;
      }
      return since;
    })();

    await Promise.all(
      Array.from({ length: writers }, async (_, writer) => {
        for (let i = 0; i < pushesEach; i++) {
          const origin = (writer + i) % 2 ? first.origin : second.origin;
          const answer = await push(origin, token, { favorites: [{ id: `w${writer}-${i}`, updatedAt: 5 }] });
          expect(answer.applied).toBe(1);
          versions.push(answer.version);
        }
      }),
    );
    writing = false;
    const lastSince = await reader;
    // One more pull from where the reader stopped picks up whatever it had not yet been given.
    for (const record of (await pull(first.origin, token, lastSince)).data?.favorites ?? []) seen.add(record.id);

    expect(new Set(versions).size).toBe(writers * pushesEach);
    expect(Math.max(...versions)).toBe(writers * pushesEach);
    expect(seen.size).toBe(writers * pushesEach);
  });
});
