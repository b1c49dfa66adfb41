// The service worker: after the first visit every file of the site comes from a cache of its
// own, so the game starts and plays with no network. web/assemble-site writes the list below
// (each file's path, size and SHA-256, and the version they make together) into the copy in the
// site folder; this template itself installs nothing.
//
// Updates: a changed site is a new version, and so a new sw.js, which the browser finds when the
// page is opened again. It fills a cache of its own while the old version plays, takes over as
// soon as that is complete and deletes the old caches. The game running in the page already
// holds every file it needs and plays on; the next start is the new version (page.js starts
// again at once only a page that was still loading). Waiting for every tab to close instead
// would keep an installed app on its old version for as long as the phone keeps it in memory.
// The save is in localStorage, which no service worker can reach: none of this touches it.
'use strict';

const PRECACHE = /*@precache*/ null /*@end*/;
const PREFIX = 'railmine-';
const CACHE = PRECACHE ? PREFIX + PRECACHE.version : null;
const SCOPE = new URL(self.registration.scope);
const INDEX = new URL('index.html', SCOPE).href;
// The files by their address without query, so that "?script=..." and the like still find them.
const FILES = new Map((PRECACHE ? PRECACHE.files : []).map((file) => [new URL(file.path, SCOPE).href, file]));
// Fetches in flight while filling the cache: a few at a time keeps a phone's connection busy
// without holding every large file in memory at once.
const PARALLEL = 3;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function cacheFile(cache, url, file) {
  if (await cache.match(url)) return; // kept from an install that was cut off half way
  // "no-cache" asks the server whether what the browser holds is current: a file that the page
  // has just downloaded is not downloaded again, and a stale one never gets in.
  const response = await fetch(url, { cache: 'no-cache', credentials: 'same-origin' });
  if (!response.ok) throw new Error(file.path + ': ' + response.status + ' ' + response.statusText);
  const body = await response.arrayBuffer();
  // A file that is not the one assembled (a site copied half way, a proxy's page) would be
  // served for good; it fails the install instead, and the next visit tries again.
  const sha256 = hex(await crypto.subtle.digest('SHA-256', body));
  if (sha256 !== file.sha256) throw new Error(file.path + ' is not the file this version was assembled with');
  const headers = { 'Content-Type': response.headers.get('Content-Type') || 'application/octet-stream' };
  await cache.put(url, new Response(body, { status: 200, headers }));
}

async function precache() {
  if (!PRECACHE) throw new Error('sw.js has no file list: the site was not made by web/assemble-site');
  const cache = await caches.open(CACHE);
  const queue = Array.from(FILES);
  const workers = [];
  for (let i = 0; i < PARALLEL; i++) {
    workers.push((async () => {
      for (let next = queue.shift(); next; next = queue.shift()) await cacheFile(cache, next[0], next[1]);
    })());
  }
  await Promise.all(workers);
}

async function dropOldCaches() {
  for (const name of await caches.keys())
    if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
}

self.addEventListener('install', (event) => {
  event.waitUntil(precache().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(dropOldCaches().then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  const data = event.data || {};
  if (data.type === 'version' && event.ports[0]) event.ports[0].postMessage({ version: PRECACHE ? PRECACHE.version : null });
});

async function fromCache(url, request) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(url);
  // Evicted storage, or a cache being filled: the network, as if there were no worker.
  return hit || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !CACHE) return;
  const url = new URL(request.url);
  if (url.origin !== SCOPE.origin) return;
  let key = url.origin + url.pathname;
  if (request.mode === 'navigate' && (key === SCOPE.href || key === INDEX)) key = INDEX;
  else if (!FILES.has(key)) return; // not a file of the game (a driver script, ...): the network
  event.respondWith(fromCache(key, request));
});
