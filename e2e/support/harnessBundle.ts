// Bundles a test page of its own in memory, so the product ships no test page.
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { build, type Rollup } from 'vite';
import { APP_VERSION } from '../../build-config.mts';

export interface HarnessBundle {
  js: string;
  css: string;
}

/** Builds `entry` (a path relative to this folder) into one script and one style sheet. */
export async function bundleHarness(entry: string): Promise<HarnessBundle> {
  const entryPath = fileURLToPath(new URL(entry, import.meta.url));
  // Vitest runs with NODE_ENV=test, which would make the bundle use the development JSX runtime.
  const nodeEnv = process.env.NODE_ENV;
  process.env.NODE_ENV = 'production';
  const result = await build({
    configFile: false,
    logLevel: 'silent',
    plugins: [react()],
    define: { 'process.env.NODE_ENV': JSON.stringify('production'), __APP_VERSION__: JSON.stringify(APP_VERSION) },
    build: {
      write: false,
      cssCodeSplit: false,
      lib: { entry: entryPath, formats: ['iife'], name: 'harness', fileName: 'harness' },
    },
  }).finally(() => {
    process.env.NODE_ENV = nodeEnv;
  });
  const outputs = (Array.isArray(result) ? result : [result]) as Rollup.RollupOutput[];
  const files = outputs.flatMap((o) => o.output);
  const js = files.find((f): f is Rollup.OutputChunk => f.type === 'chunk')!.code;
  const css = files
    .filter((f): f is Rollup.OutputAsset => f.type === 'asset' && f.fileName.endsWith('.css'))
    .map((f) => String(f.source))
    .join('\n');
  return { js, css };
}
