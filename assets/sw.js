// Offline worker of the browser build: keeps the built files so the page starts
// without network. The page is fetched network-first (so a new build shows at
// once) but falls back to the cached copy when the network is slow; hashed
// bundle files are served cache-first.
// The build writes its own id here, so every build gets a fresh cache and the
// old ones are dropped when it takes over.
const CACHE = 'lumaro-offline-__BUILD_ID__';
// The build also lists every bundle file here, the ones loaded later (split-off
// parts, workers) as well as those the page names.
const BUNDLE = [/*__BUNDLE_FILES__*/];
const PAGE = '/index.html';
const SHELL = [PAGE, '/favicon.svg', '/icons.svg', '/manifest.webmanifest', '/icon-192.png', '/icon-512.png'];
// How long a page load waits for the network before the cached page is shown.
const NETWORK_WAIT_MS = 3000;

async function precache() {
  const cache = await caches.open(CACHE);
  await cache.addAll(SHELL);
  const html = await (await cache.match(PAGE)).text();
  const named = [...html.matchAll(/(?:src|href)="(\/assets\/[^"]+)"/g)].map((m) => m[1]);
  await cache.addAll([...new Set([...named, ...BUNDLE])]);
}

self.addEventListener('install', (event) => {
  event.waitUntil(precache().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('lumaro-offline-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()),
  );
});

// Every page address is the one app page: it is kept under one key, whatever
// its query string. A cached page answers when the network fails or keeps
// silent for too long; the network answer still refreshes the cache.
async function pageNetworkFirst(request) {
  const cache = await caches.open(CACHE);
  const fromNetwork = fetch(request).then((response) => {
    // Only the app page is kept: a file opened on its own (the icon, the manifest) is no page.
    const isPage = (response.headers.get('content-type') ?? '').startsWith('text/html');
    if (response.ok && isPage) return cache.put(PAGE, response.clone()).then(() => response);
    return response;
  });
  const cached = await cache.match(PAGE, { ignoreVary: true });
  if (!cached) return fromNetwork;
  let timer;
  const slow = new Promise((resolve) => {
    timer = setTimeout(() => resolve(cached), NETWORK_WAIT_MS);
  });
  return Promise.race([fromNetwork.catch(() => cached), slow]).finally(() => clearTimeout(timer));
}

async function networkFirst(request) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(new URL(request.url).pathname, response.clone());
    return response;
  } catch (error) {
    const cached = await cache.match(request, { ignoreVary: true, ignoreSearch: true });
    if (cached) return cached;
    throw error;
  }
}

async function cacheFirst(request) {
  const cache = await caches.open(CACHE);
  const cached = await cache.match(request, { ignoreVary: true });
  if (cached) return cached;
  const response = await fetch(request);
  if (response.ok) await cache.put(request, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (event.request.mode === 'navigate' || url.pathname === '/' || url.pathname === PAGE) {
    event.respondWith(pageNetworkFirst(event.request));
  } else if (url.pathname.startsWith('/assets/')) event.respondWith(cacheFirst(event.request));
  else if (SHELL.includes(url.pathname)) event.respondWith(networkFirst(event.request));
});
