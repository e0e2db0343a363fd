// The benchmark pages, built apart from the app into build/bench.
import react from '@vitejs/plugin-react';
import { resolve } from 'node:path';
import { defineConfig } from 'vite';

const root = resolve(import.meta.dirname, '..');

export default defineConfig({
  root: resolve(root, 'bench/editor'),
  base: './',
  publicDir: false,
  plugins: [react()],
  logLevel: 'warn',
  build: { outDir: resolve(root, 'build/bench'), emptyOutDir: true, chunkSizeWarningLimit: 4096 },
  preview: { host: '127.0.0.1', port: 4190 },
});
