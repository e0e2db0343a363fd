import { defineConfig } from 'vitest/config';

// Desktop end-to-end tests: scripts/suites/e2e-desktop.sh starts Xvfb, a private
// keyring and WebKitWebDriver, then runs these against the real `lumaro`.
export default defineConfig({
  test: {
    include: ['e2e/desktop/*.e2e.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
});
