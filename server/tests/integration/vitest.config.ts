import { defineConfig } from 'vitest/config';

// Integration tests against the real lumaro-server process (built first by the
// suite script); one file at a time, these machines have two cores.
export default defineConfig({
  test: {
    include: ['server/tests/integration/*.test.ts'],
    environment: 'node',
    testTimeout: 120_000,
    hookTimeout: 120_000,
    fileParallelism: false,
  },
});
