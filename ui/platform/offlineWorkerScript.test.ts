// The offline worker script of the browser build, run in a small stand-in for
// a worker scope: a cache store, the worker's events and a scripted network.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const ORIGIN = 'https://app.example';
const root = resolve(import.meta.dirname, '../..');
const source = readFileSync(resolve(root, 'assets/sw.js'), 'utf8');

type Key = string | { url: string };
const keyOf = (key: Key, ignoreSearch = false) => {
  const url = new URL(typeof key === 'string' ? key : key.url, ORIGIN);
  if (ignoreSearch) url.search = '';
  return url.href;
};

class FakeCache {
  readonly entries = new Map<string, Response>();
  constructor(private readonly network: (url: string) => Promise<Response>) {}
  async put(key: Key, response: Response) {
    this.entries.set(keyOf(key), response);
  }
  async match(key: Key, options: { ignoreSearch?: boolean } = {}) {
    const wanted = keyOf(key, options.ignoreSearch);
    for (const [stored, response] of this.entries) {
      if (keyOf(stored, options.ignoreSearch) === wanted) return response.clone();
    }
    return undefined;
  }
  async addAll(urls: string[]) {
    for (const url of urls) await this.put(url, await this.network(keyOf(url)));
  }
}

class FakeCaches {
  readonly stores = new Map<string, FakeCache>();
  constructor(private readonly network: (url: string) => Promise<Response>) {}
  async open(name: string) {
    if (!this.stores.has(name)) this.stores.set(name, new FakeCache(this.network));
    return this.stores.get(name)!;
  }
  async keys() {
    return [...this.stores.keys()];
  }
  async delete(name: string) {
    return this.stores.delete(name);
  }
}

const PAGE_HTML = '<script src="/assets/main-abc.js"></script>';
let online: (url: string) => Promise<Response>;
let caches: FakeCaches;
let listeners: Record<string, (event: unknown) => void>;

function startWorker(buildId: string, bundleFiles: string[] = []) {
  listeners = {};
  const scope = {
    location: { origin: ORIGIN },
    addEventListener: (type: string, listener: (event: unknown) => void) => (listeners[type] = listener),
    skipWaiting: async () => undefined,
    clients: { claim: async () => undefined },
  };
  const network = (request: Key) => online(keyOf(request));
  const stamped = source
    .replace('__BUILD_ID__', buildId)
    .replace('/*__BUNDLE_FILES__*/', bundleFiles.map((file) => JSON.stringify(file)).join(', '));
  new Function('self', 'caches', 'fetch', stamped)(scope, caches, network);
}

async function lifecycle(type: 'install' | 'activate') {
  let done: Promise<unknown> = Promise.resolve();
  listeners[type]({ waitUntil: (work: Promise<unknown>) => (done = work) });
  await done;
}

function load(path: string, mode = 'navigate'): Promise<Response> {
  let answer: Promise<Response> | undefined;
  listeners.fetch({ request: { url: ORIGIN + path, method: 'GET', mode }, respondWith: (r: Promise<Response>) => (answer = r) });
  if (!answer) throw new Error(`the worker left ${path} to the browser`);
  return answer;
}

beforeEach(() => {
  online = async (url) => new Response(url.endsWith('.html') || url.endsWith('/') ? PAGE_HTML : `file ${url}`);
  caches = new FakeCaches((url) => online(url));
});
afterEach(() => vi.useRealTimers());

describe('the offline worker', () => {
  it('keeps one cache per build and drops the older builds’ caches when it takes over', async () => {
    await caches.open('lumaro-offline-v1');
    await caches.open('lumaro-offline-build1');
    await caches.open('someone-else');
    startWorker('build2');
    await lifecycle('install');
    await lifecycle('activate');
    expect(await caches.keys()).toEqual(['someone-else', 'lumaro-offline-build2']);
    const cache = await caches.open('lumaro-offline-build2');
    expect(await cache.match('/assets/main-abc.js')).toBeDefined();
  });

  it('pre-stores the bundle files the build lists beside those the page names', async () => {
    const requested: string[] = [];
    const answer = online;
    online = (url) => (requested.push(url), answer(url));
    startWorker('b', ['/assets/main-abc.js', '/assets/later-def.js', '/assets/worker-123.js']);
    await lifecycle('install');
    const cache = await caches.open('lumaro-offline-b');
    for (const file of ['/assets/main-abc.js', '/assets/later-def.js', '/assets/worker-123.js']) {
      expect(await cache.match(file)).toBeDefined();
    }
    expect(requested.filter((url) => url.endsWith('/assets/main-abc.js'))).toHaveLength(1);
  });

  it('keeps the page under one key whatever its query string', async () => {
    startWorker('b');
    await lifecycle('install');
    await load('/?a=1');
    await load('/?b=2');
    await load('/index.html?c=3', 'same-origin');
    const keys = [...caches.stores.values()].flatMap((cache) => [...cache.entries.keys()]);
    expect(keys).toContain(`${ORIGIN}/index.html`);
    expect(keys.filter((key) => key.includes('?'))).toEqual([]);
  });

  it.each([
    ['offline', () => Promise.reject(new TypeError('Failed to fetch'))],
    ['hanging', () => new Promise<Response>(() => undefined)],
  ])('starts from the cached page when the network is %s', async (_name, network) => {
    startWorker('b');
    await lifecycle('install');
    vi.useFakeTimers();
    online = network;
    const answer = load('/?from=home');
    await vi.advanceTimersByTimeAsync(5000);
    expect(await (await answer).text()).toBe(PAGE_HTML);
  });
});

describe('the web-app manifest', () => {
  it('takes its colours from the theme', () => {
    const manifest = JSON.parse(readFileSync(resolve(root, 'assets/manifest.webmanifest'), 'utf8'));
    const theme = readFileSync(resolve(root, 'ui/window/theme.css'), 'utf8');
    const colour = (name: string) => new RegExp(`--${name}:\\s*(#[0-9a-f]+);`, 'i').exec(theme)![1];
    const full = (hex: string) => (hex.length === 4 ? '#' + [...hex.slice(1)].map((c) => c + c).join('') : hex).toLowerCase();
    expect(full(manifest.background_color)).toBe(full(colour('bg')));
    expect(full(manifest.theme_color)).toBe(full(colour('accent')));
  });
});
