// The offline copy: every file of the page is cached at the first open (named after the build, so
// a new build replaces it) and served from the cache first, the network filling what is missing.
const CACHE = 'shadow-riser-@BUILD@';
const FILES = ['./', 'index.html', 'shadow-riser.js', 'shadow-riser.wasm', 'shadow-riser.data',
               'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('shadow-riser-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== self.location.origin) return;
  e.respondWith(caches.open(CACHE).then((c) =>
    c.match(e.request, {ignoreSearch: true}).then((hit) => hit || fetch(e.request).then((r) => {
      if (r.ok) c.put(e.request, r.clone());
      return r;
    }))));
});
