// Keeps the site's files so that the page also works offline and can be installed: from the
// network while there is one, else from the cache. It changes no response.
const CACHE = 'integral-@WEB_VERSION@';
const FILES = ['./', 'index.html', 'integral.js', 'integral.wasm', 'compute.js', 'compute.wasm',
               'manifest.webmanifest', 'integral.svg', 'integral-192.png', 'integral-512.png',
               'integral-256.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
  self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(
                                keys.filter((key) => key !== CACHE).map((key) => caches.delete(key))))
                      .then(() => self.clients.claim()));
});

// A query is the program's (a link's values), never the host's: each file is kept once, under
// its address without one, and found there whatever query asks for it.
const kept = (request) => {
  const url = new URL(request.url);
  url.search = '';
  return url.href;
};

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request)
                        .then((response) => {
                          if (response.ok) {
                            const copy = response.clone();
                            caches.open(CACHE).then((cache) => cache.put(kept(request), copy));
                          }
                          return response;
                        })
                        .catch(() => caches.match(kept(request)))
                        .then((response) => response || Response.error()));
});
