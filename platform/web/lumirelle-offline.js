// Makes the page play without a network after its first visit: registers the service worker
// (sw.js), which keeps this build's page, program and packages in a cache of its own.
//
// It registers once the page's packages have downloaded: the worker's first install fetches the
// page and the density-1 packages again (revalidated, so the server answers 304 from the
// browser's cache), and asked for in the middle of the page's own downloads it would fetch them
// twice. The density-2 packages this page downloaded before the worker was there are then
// fetched once more through the worker, which keeps them, so the next visit at this density
// plays offline too.
//
// window.lumirelleOffline resolves once the worker controls the page and holds what it needs
// (with false where there is no service worker: a page not served over https or from localhost).
//
// Updates: the browser looks for a new sw.js when the page opens, and this asks again each time
// the game comes back from the background and every hour it is played. A new build's worker
// fetches the whole new build into a cache of its own and waits; the page then switches to it at
// the next natural moment: when the child is on the home screen (now, if there already, or the
// next time it comes back from the background there), never in the middle of an activity. The
// switch waits for the settings to be in storage, lets the new worker take over and reloads the
// page, which comes whole from the new build's cache: the old page was all of the old build.
// window.lumirelleUpdate tells how it goes (waiting, switching, checks) and check() looks now.
(function () {
    'use strict';
    const update = { waiting: false, switching: false, checks: 0, registration: null };
    window.lumirelleUpdate = {
        get waiting() {
            return update.waiting;
        },
        get switching() {
            return update.switching;
        },
        get checks() {
            return update.checks;
        },
        check,
    };
    if (!('serviceWorker' in navigator) || !window.isSecureContext) {
        window.lumirelleOffline = Promise.resolve(false);
        return;
    }
    // Where a switch may happen: the home screen, the page shown.
    const naturalScreen = 'Main_Screen';
    const hourMs = 60 * 60 * 1000;

    function check() {
        const registration = update.registration;
        if (!registration) {
            return Promise.resolve(false);
        }
        update.checks += 1;
        return registration.update().then(() => true, () => false);
    }

    function switchWhenNatural() {
        const registration = update.registration;
        if (!update.waiting || update.switching || !registration || !registration.waiting ||
            document.hidden || window.lumirelleScreen !== naturalScreen) {
            return;
        }
        update.switching = true;
        const worker = registration.waiting;
        const stored = window.lumirelleStorage ? window.lumirelleStorage.settled() : Promise.resolve();
        stored.then(() => worker.postMessage({ lumirelle: 'take-over' }));
    }

    function watch(registration) {
        update.registration = registration;
        const installed = () => {
            // A worker waiting while another controls the page is a new build's.
            if (registration.waiting && navigator.serviceWorker.controller) {
                update.waiting = true;
                switchWhenNatural();
            }
        };
        registration.addEventListener('updatefound', () => {
            const worker = registration.installing;
            if (worker) {
                worker.addEventListener('statechange', installed);
            }
        });
        installed();
        setInterval(() => {
            if (!document.hidden) {
                check();
            }
        }, hourMs);
    }

    // The new build has taken over: this page is the old one's, so it goes.
    navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (update.switching) {
            window.location.reload();
        }
    });
    window.addEventListener('lumirelle-screen', switchWhenNatural);
    document.addEventListener('visibilitychange', () => {
        if (!document.hidden) {
            check().then(switchWhenNatural);
        }
    });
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
        .then((registration) => {
            watch(registration);
            return navigator.serviceWorker.ready;
        })
        .then(controlled)
        // The others are the worker's own from its install.
        .then(() => Promise.all(packages.names.filter((name) => name.endsWith('-2'))
            .map((name) => fetch(window.Module.locateFile(name + '.data', '')).then((response) => response.arrayBuffer()))))
        .then(() => true)
        .catch((error) => {
            console.warn('lumirelle: no offline play (' + error + ')');
            return false;
        });
})();
