// Adds the headers of cross-origin isolation to every response of the site, for static hosts
// that cannot send them, and keeps the site's files so that the page also works offline:
// from the network while there is one, else from the cache.
const CACHE = 'integral-@WEB_VERSION@';
const FILES = ['./', 'index.html', 'integral.js', 'integral.wasm', 'integral.worker.js',
               'manifest.webmanifest', 'integral.svg', 'integral-256.png'];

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

function isolated(response) {
  if (!response || response.status === 0) return response || Response.error();
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  return new Response(response.body,
                      {status: response.status, statusText: response.statusText, headers});
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request)
                        .then((response) => {
                          if (response.ok) {
                            const copy = response.clone();
                            caches.open(CACHE).then((cache) => cache.put(request, copy));
                          }
                          return response;
                        })
                        .catch(() => caches.match(request, {ignoreSearch: true}))
                        .then(isolated));
});
