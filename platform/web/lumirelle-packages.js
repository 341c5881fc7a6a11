// Which of the game's asset packages the page downloads, and when. Each package is a part of the
// game at one density (stage_assets.py): "common" (the manifest, the sounds, the particle
// definitions), then "start" (the splash, the home screen, the settings panel), "carousel" (the
// activity cards), "spa", "makeup" and "dressup", each at density 1 ("name.png") and 2
// ("name@2x.png"). A page downloads first only the common package and the start at the density
// it draws at (the 3:4 picture letterboxed in the canvas above 1024 device pixels tall reads the
// density-2 pictures): the game starts on those. The rest come one after another while the child
// plays: the cards while the home screen shows, the activities while the cards do, then, for a
// page at density 2, the density-1 pictures a page made smaller falls back to. A page at
// density 1 never downloads the density-2 ones (the texture cache draws the density-1 picture
// where there is no twin).
//
// The game reads its pictures synchronously when a screen is made, so a screen must never come
// before its package: while a package the screen on show leads to has not come yet, a touch on
// the canvas is held back (a soft ring in the corner says the game is getting ready) and the
// script's finger and key lines wait (lumi_hold). The ring goes, and touches reach the game, once
// it has come.
//
// Each package is file_packager's own: a loader script (lumirelle-common.js, ...) that downloads
// its .data and puts its files in the virtual file system, as a run dependency before main, at
// once after. Runs after lumirelle-page.js (which defines window.Module) and before lumirelle.js.
//
// window.lumirellePackages: density, first (the names loaded before main), names (every name the
// page loads, in order), arrived (name: milliseconds since the navigation began), held (whether
// touches wait now), downloaded (a promise: every package in) and whenArrived(name).
(function () {
    'use strict';
    const Module = window.Module;
    // The game's design height in points: a picture drawn taller than this many device pixels
    // reads the density-2 twins (WebHost::pixelsPerPointFor).
    const designHeight = 1024;
    // A package that did not come (a network that dropped) is asked for again after this long,
    // doubling up to a minute.
    const firstRetryMs = 2000;
    const lastRetryMs = 60000;

    /** The density the game first draws at: the 3:4 picture letterboxed in the canvas, which fills the page. */
    function firstDensity() {
        const canvas = document.getElementById('canvas');
        const box = canvas ? canvas.getBoundingClientRect() : { width: 0, height: 0 };
        const width = box.width || window.innerWidth;
        const height = box.height || window.innerHeight;
        return Math.min(height, width * 4 / 3) * (window.devicePixelRatio || 1) / designHeight;
    }

    const density = firstDensity();
    const at = density > 1 ? 2 : 1;
    const parts = ['carousel', 'spa', 'makeup', 'dressup'];
    const name = (part, d) => `lumirelle-${part}-${d}`;
    const first = ['lumirelle-common', name('start', at)];
    const later = parts.map((part) => name(part, at));
    if (at === 2) {
        later.push(...['start', ...parts].map((part) => name(part, 1)));
    }
    const names = [...first, ...later];
    // What each screen leads to, by the name the host gives it (Module.lumirelleScreen): the
    // packages that must be in before a touch there may count. A screen not named here waits for
    // every package of its density.
    const leadsTo = {
        '': [],
        SplashScreen: [],
        Main_Screen: [name('carousel', at)],
        Level_Screen: parts.slice(1).map((part) => name(part, at)),
    };
    const ofDensity = [name('start', at), ...parts.map((part) => name(part, at))];

    const arrived = {};
    const waiters = {};
    function markArrived(which) {
        if (arrived[which] !== undefined) {
            return;
        }
        arrived[which] = performance.now();
        for (const resolve of waiters[which] || []) {
            resolve();
        }
        delete waiters[which];
        followScreen();
    }
    function whenArrived(which) {
        if (arrived[which] !== undefined) {
            return Promise.resolve();
        }
        return new Promise((resolve) => {
            (waiters[which] ||= []).push(resolve);
        });
    }

    // The loaders report "Downloading data... (done/total)" over every download they know of.
    // Before main the loading ring shows the first packages' progress, once both sizes are known
    // (until then the total is a guess, and the ring would run back when the second one joins);
    // after, the downloads go on unseen.
    let started = false;
    const pageStatus = Module.setStatus;
    Module.setStatus = function (text) {
        const downloads = Module.dataFileDownloads || {};
        if (started || (/^Downloading/.test(text || '') && Object.keys(downloads).length < first.length)) {
            return;
        }
        if (pageStatus) {
            pageStatus.call(Module, text);
        }
    };

    // A loader that runs once the program's start-up has begun would miss the pre-run list: it
    // pushes its work there only when the program has not started. Until every first loader has
    // run, the program waits on one dependency more, and whatever a late loader pushed is run here.
    let waitingFor = first.length;
    let holding = false;
    Module.preRun = [].concat(Module.preRun || [], function holdForLoaders() {
        if (waitingFor > 0) {
            holding = true;
            Module.addRunDependency('lumirelle-packages');
        }
    });
    function loaderRan() {
        waitingFor -= 1;
        if (waitingFor > 0 || !holding) {
            return;
        }
        while (Module.preRun.length) {
            Module.preRun.shift()();
        }
        Module.removeRunDependency('lumirelle-packages');
    }

    function addLoader(which, onLoad, onError) {
        const script = document.createElement('script');
        script.src = which + '.js';
        // In the order given.
        script.async = false;
        script.addEventListener('load', onLoad);
        script.addEventListener('error', () => {
            script.remove();
            onError();
        });
        document.head.appendChild(script);
        return script;
    }

    for (const which of first) {
        addLoader(which, loaderRan, () => {
            loaderRan();
            if (Module.onAbort) {
                Module.onAbort('cannot load ' + which + '.js');
            }
        });
    }

    // After main, a loader puts its files in at once when its data comes: its run dependency
    // "datafile_NAME.data" is removed then, which is how its arrival is heard.
    const dataOf = (which) => `datafile_${which}.data`;
    function listenForData() {
        const remove = Module.removeRunDependency;
        Module.removeRunDependency = function (id) {
            const result = remove.apply(this, arguments);
            for (const which of names) {
                if (id === dataOf(which)) {
                    markArrived(which);
                }
            }
            return result;
        };
    }

    // The later packages, one at a time, in order. A download that fails is said once in the
    // console and asked for again later: the file packager throws from its request's error.
    let retryMs = firstRetryMs;
    let loading = null;
    window.addEventListener('error', (event) => {
        if (loading && String(event.message || '').includes(Module.locateFile(loading + '.data', ''))) {
            event.preventDefault();
            const which = loading;
            loading = null;
            console.warn(`lumirelle: ${which} did not come; asking again in ${retryMs / 1000} s`);
            setTimeout(() => loadLater(which), retryMs);
            retryMs = Math.min(lastRetryMs, retryMs * 2);
        }
    });
    function loadLater(which) {
        loading = which;
        addLoader(which, () => {}, () => {
            loading = null;
            setTimeout(() => loadLater(which), retryMs);
            retryMs = Math.min(lastRetryMs, retryMs * 2);
        });
        whenArrived(which).then(() => {
            retryMs = firstRetryMs;
            if (loading === which) {
                loading = null;
            }
            const next = later[later.indexOf(which) + 1];
            if (next) {
                loadLater(next);
            }
        });
    }

    // --- Touches wait for the packages the screen on show leads to ---
    const waitingCard = document.createElement('div');
    waitingCard.id = 'getting-ready';
    waitingCard.hidden = true;
    waitingCard.setAttribute('aria-hidden', 'true');
    let held = false;
    function hold(now) {
        if (now === held) {
            return;
        }
        held = now;
        waitingCard.hidden = !now;
        if (started) {
            Module.ccall('lumi_hold', null, ['number'], [now ? 1 : 0]);
        }
    }
    function followScreen() {
        if (!started) {
            return;
        }
        const screen = window.lumirelleScreen || '';
        const needed = Object.prototype.hasOwnProperty.call(leadsTo, screen) ? leadsTo[screen] : ofDensity;
        hold(needed.some((which) => arrived[which] === undefined));
    }
    // The card over the canvas takes the touches and clicks meant for it, so they never reach
    // the game; keys still do (a back key leads nowhere new).
    for (const kind of ['pointerdown', 'pointerup', 'pointermove', 'touchstart', 'touchmove', 'touchend',
        'mousedown', 'mouseup', 'mousemove', 'click']) {
        waitingCard.addEventListener(kind, (event) => {
            event.preventDefault();
            event.stopPropagation();
        }, { passive: false });
    }
    window.addEventListener('lumirelle-screen', followScreen);
    window.addEventListener('lumirelle-ready', () => {
        started = true;
        for (const which of first) {
            markArrived(which);
        }
        listenForData();
        document.body.appendChild(waitingCard);
        followScreen();
        if (later.length) {
            loadLater(later[0]);
        }
    });

    window.lumirellePackages = {
        density,
        first,
        names,
        arrived,
        get held() {
            return held;
        },
        whenArrived,
        downloaded: Promise.all(names.map(whenArrived)),
    };
})();
