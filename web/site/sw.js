// The offline worker: every file of this version of the site is cached under the version's
// name at install; a new version installs beside it and the old cache goes when it takes over.
'use strict';
var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'tilerise-' + VERSION;

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return cache.addAll(FILES.map(function(file) { return new Request(file, {cache: 'reload'}); }));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.indexOf('tilerise-') === 0 && name !== CACHE;
    }).map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page itself by its folder's address too.
  var lookup = request.mode === 'navigate' ? caches.match('index.html', {cacheName: CACHE})
                                           : caches.match(request, {cacheName: CACHE, ignoreSearch: true});
  event.respondWith(lookup.then(function(hit) { return hit || fetch(request); }));
});
