// A crash of the service (kill -9) in the middle of a burst of pushes loses
// no push that was answered with success, on either database.
import { afterAll, describe, expect, it } from 'vitest';

import { pull, push, signIn, startService, tempFolder } from './service.ts';

const folder = tempFolder();
afterAll(() => folder.remove());

const databases: Array<[string, string]> = [['SQLite', `sqlite:${folder.path}/service.db`]];
const postgres = process.env.LUMARO_TEST_DATABASE ?? '';
if (postgres.startsWith('postgres')) databases.push(['PostgreSQL', postgres]);

describe.each(databases)('on %s', (name, database) => {
  it('keeps every acknowledged push across kill -9', async () => {
    const sink = `${folder.path}/codes-${name}.jsonl`;
    const service = await startService(database, sink);
    const token = await signIn(service);
    const acknowledged: string[] = [];
    let crashed = false;

    const writers = Array.from({ length: 4 }, async (_, writer) => {
      for (let i = 0; !crashed; i++) {
        const id = `w${writer}-${i}`;
        try {
          const body = { favorites: [{ id, title: '收藏', content: 'x'.repeat(2000), updatedAt: 5 }] };
          await push(service.origin, token, body);
          acknowledged.push(id);
        } catch {
          return; // the connection died with the service: this push was never acknowledged
        }
      }
    });
    // Crash once the burst is well under way.
    while (acknowledged.length < 30) await new Promise((resolve) => setTimeout(resolve, 20));
    crashed = true;
    await service.stop('SIGKILL');
    await Promise.all(writers);

    const restarted = await startService(database, sink);
    try {
      const stored = new Set((await pull(restarted.origin, token, 0)).data?.favorites?.map((record) => record.id));
      expect(acknowledged.filter((id) => !stored.has(id))).toEqual([]);
    } finally {
      await restarted.stop();
    }
  });
});
