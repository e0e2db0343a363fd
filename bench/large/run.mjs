// The large-corpus benchmarks in Chromium on a seeded corpus (1 000 conversations,
// 100 000 messages, 5 000 parked items, and a 5 000-conversation variant).
// BENCH_ONLY=startup,search picks some of them; BENCH_ROUNDS sets the rounds.
import { serveApp } from './harness.mjs';
import { largeDraftBench } from './largeDraft.mjs';
import { listActionsBench } from './listActions.mjs';
import { searchBench } from './search.mjs';
import { sendBench, switchBench } from './switching.mjs';
import { startupBench } from './startup.mjs';

const BENCHES = {
  startup: startupBench,
  search: searchBench,
  switch: switchBench,
  send: sendBench,
  lists: listActionsBench,
  editor: largeDraftBench,
};
const only = process.env.BENCH_ONLY?.split(',').filter(Boolean) ?? Object.keys(BENCHES);

const server = await serveApp();
let failed = 0;
try {
  for (const name of only) {
    const bench = BENCHES[name];
    if (!bench) throw new Error(`no benchmark ${name}; there are ${Object.keys(BENCHES).join(', ')}`);
    try {
      await bench();
    } catch (error) {
      failed++;
      console.log(`${name}: failed: ${error instanceof Error ? error.message : error}`);
    }
  }
} finally {
  await server.close();
}
process.exitCode = failed ? 1 : 0;
