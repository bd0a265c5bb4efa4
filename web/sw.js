// The page's service worker: every file of the page is kept in the browser's cache, so the page
// plays with no network after its first load. The network comes first (a new build is seen at
// once); the cache answers when the server cannot be reached.
'use strict';
const CACHE = 'tidewolf';
const FILES = ['./', 'index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest',
  'favicon.png', 'icon-64.png', 'icon-128.png', 'icon-256.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true }).then((cached) => {
    if (cached) return cached;
    return new Response('Tidewolf is offline and this file was never loaded.\n',
      { status: 503, headers: { 'Content-Type': 'text/plain' } });
  })));
});
