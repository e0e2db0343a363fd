import { defineConfig, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname, resolve, sep } from 'node:path';
import { ACCOUNT_SERVICE_ORIGIN, APP_VERSION } from './build-config.mts';

const root = resolve(import.meta.dirname);
const assetsDir = resolve(root, 'assets');
// LUMARO_UI_OUT lets parallel work trees build and serve side by side.
const outDir = resolve(root, process.env.LUMARO_UI_OUT ?? 'build/ui');

// Files served as they are, beside the bundle.
const staticFiles = [
  'favicon.svg',
  'icons.svg',
  'manifest.webmanifest',
  'sw.js',
  'icon-192.png',
  'icon-512.png',
];

// The offline worker pre-stores every bundle file, those loaded later included,
// and names its cache after the build: the bundle files are named by their hash,
// so the id changes with any change of the app.
function stampOfflineWorker(outDir: string): void {
  const pagePath = resolve(outDir, 'index.html');
  if (!existsSync(pagePath)) return; // the build failed; its own error says why
  const bundleFiles = readdirSync(resolve(outDir, 'assets'), { recursive: true, encoding: 'utf8' })
    .filter((file) => statSync(resolve(outDir, 'assets', file)).isFile())
    .map((file) => `/assets/${file.split(sep).join('/')}`)
    .sort();
  const buildId = createHash('sha256').update(readFileSync(pagePath)).update(bundleFiles.join('\n')).digest('hex').slice(0, 12);
  const worker = resolve(outDir, 'sw.js');
  const stamped = readFileSync(worker, 'utf8')
    .replace('__BUILD_ID__', buildId)
    .replace('/*__BUNDLE_FILES__*/', bundleFiles.map((file) => JSON.stringify(file)).join(', '));
  writeFileSync(worker, stamped);
}

function copyStaticAssets(): Plugin {
  // The folder this build writes to: a caller may name another one than the default.
  let builtDir = outDir;
  return {
    name: 'lumaro-static-assets',
    apply: 'build',
    configResolved(config) {
      builtDir = resolve(config.root, config.build.outDir);
    },
    closeBundle() {
      for (const file of staticFiles) {
        const target = resolve(builtDir, file);
        mkdirSync(dirname(target), { recursive: true });
        copyFileSync(resolve(assetsDir, file), target);
      }
      stampOfflineWorker(builtDir);
    },
  };
}

function serveStaticAssetsInDev(): Plugin {
  return {
    name: 'lumaro-static-assets-dev',
    apply: 'serve',
    configureServer(server) {
      server.middlewares.use((req, _res, next) => {
        const path = (req.url ?? '').split('?')[0].slice(1);
        if (staticFiles.includes(path)) req.url = `/@fs${resolve(assetsDir, path)}`;
        next();
      });
    },
  };
}

/** Puts the version into the page title of index.html. */
function versionInHtml(): Plugin {
  return {
    name: 'lumaro-version-in-html',
    transformIndexHtml: (html) => html.replaceAll('%LUMARO_VERSION%', APP_VERSION),
  };
}

/**
 * The page's first script loads the app with a dynamic import; the page names the
 * app's script (and its styles) itself, so the browser fetches and compiles it
 * beside the first script instead of after it.
 */
function preloadAppInHtml(): Plugin {
  return {
    name: 'lumaro-preload-app',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(_html, { bundle }) {
        const app = Object.values(bundle ?? {}).find(
          (file) => file.type === 'chunk' && file.isDynamicEntry && file.facadeModuleId === appModule,
        );
        if (!app || app.type !== 'chunk') throw new Error('the build has no chunk of ui/app.tsx');
        const styles = [...(app.viteMetadata?.importedCss ?? [])].map((file) => ({
          tag: 'link',
          attrs: { rel: 'stylesheet', crossorigin: true, href: `/${file}` },
          injectTo: 'head' as const,
        }));
        return [
          ...styles,
          { tag: 'link', attrs: { rel: 'modulepreload', crossorigin: true, href: `/${app.fileName}` }, injectTo: 'head' },
        ];
      },
    },
  };
}
const appModule = resolve(root, 'ui/app.tsx');

export default defineConfig({
  root: assetsDir,
  publicDir: false,
  plugins: [react(), copyStaticAssets(), serveStaticAssetsInDev(), versionInHtml(), preloadAppInHtml()],
  resolve: { alias: { '/ui': resolve(root, 'ui') } },
  define: {
    __ACCOUNT_SERVICE_ORIGIN__: JSON.stringify(ACCOUNT_SERVICE_ORIGIN),
    __APP_VERSION__: JSON.stringify(APP_VERSION),
  },
  server: { host: '127.0.0.1', port: 5173, strictPort: true, fs: { allow: [root] } },
  preview: { host: '127.0.0.1', port: 4173, strictPort: true },
  // The app ships as a small first script, the app's main bundle fetched beside
  // it, and parts loaded later (the clipboard fallback, the HTML inside Markdown
  // in the editor).
  build: { outDir, emptyOutDir: true, assetsDir: 'assets', sourcemap: false, chunkSizeWarningLimit: 2048 },
});
