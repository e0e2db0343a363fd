import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { APP_VERSION } from './build-config.mts';

export default defineConfig({
  plugins: [react()],
  define: {
    __ACCOUNT_SERVICE_ORIGIN__: JSON.stringify('http://127.0.0.1:8787'),
    __APP_VERSION__: JSON.stringify(APP_VERSION),
  },
  test: {
    include: ['ui/**/*.test.{ts,tsx}'],
    environment: 'jsdom',
    setupFiles: ['ui/test-setup.ts'],
    // The test machines have two busy cores: a test that waits for a state may take seconds there.
    testTimeout: 30_000,
  },
});
