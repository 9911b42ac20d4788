// The offline copy: the game's files are cached at install and served from the cache first, so
// the game starts without a network after the first visit. A new build has a new cache name
// (written by make_site.py) and replaces the old copy. Anything else (remote configuration, ad
// pictures, analytics) goes to the network as it is, and fails as offline when there is none.
'use strict';
const CACHE = 'truckyard-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) { return cache.addAll(FILES); })
    .then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) { return n.startsWith('truckyard-') && n !== CACHE; })
      .map(function(n) { return caches.delete(n); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(event) {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const name = url.pathname.substring(url.pathname.lastIndexOf('/') + 1) || 'index.html';
  if (!FILES.includes(name)) return;
  // The page with its query (?args=...) is the same page: matched without the query.
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(name).then(function(hit) { return hit || fetch(event.request); });
  }));
});
