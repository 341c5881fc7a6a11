// Makes the page play without a network after its first visit: registers the service worker
// (sw.js), which keeps this build's page, program and packages in a cache of its own.
//
// It registers once the page's packages have downloaded: the worker's first install fetches the
// page and the base package again (revalidated, so the server answers 304 from the browser's
// cache), and asked for in the middle of the page's own downloads it would fetch them twice.
// The density-2 package this page downloaded before the worker was there is then fetched once
// more through the worker, which keeps it, so the next visit at this density plays offline too.
//
// window.lumirelleOffline resolves once the worker controls the page and holds what it needs
// (with false where there is no service worker: a page not served over https or from localhost).
(function () {
    'use strict';
    if (!('serviceWorker' in navigator) || !window.isSecureContext) {
        window.lumirelleOffline = Promise.resolve(false);
        return;
    }
    const packages = window.lumirellePackages || { names: [], downloaded: Promise.resolve() };
    const loaded = new Promise((resolve) => {
        if (document.readyState === 'complete') {
            resolve();
        } else {
            window.addEventListener('load', resolve, { once: true });
        }
    });
    const controlled = () => new Promise((resolve) => {
        if (navigator.serviceWorker.controller) {
            resolve();
        } else {
            navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true });
        }
    });
    window.lumirelleOffline = Promise.all([loaded, packages.downloaded])
        .then(() => navigator.serviceWorker.register('sw.js'))
        .then(() => navigator.serviceWorker.ready)
        .then(controlled)
        // The base package is the worker's own from its install.
        .then(() => Promise.all(packages.names.filter((name) => name !== 'lumirelle-base')
            .map((name) => fetch(name + '.data').then((response) => response.arrayBuffer()))))
        .then(() => true)
        .catch((error) => {
            console.warn('lumirelle: no offline play (' + error + ')');
            return false;
        });
})();
