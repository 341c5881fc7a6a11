// Which of the game's asset packages the page downloads. The base package (the sounds, the
// particle definitions, the manifest and every picture at density 1) always; the density-2
// pictures ("name@2x.png") only when the canvas starts drawing above density 1, which saves a
// phone or a small window most of the download. The texture cache falls back to the density-1
// picture when a twin is missing, so a page that grows later still plays, a little softer.
//
// Each package is file_packager's own: a loader script (lumirelle-base.js, lumirelle-2x.js) that
// downloads its .data and puts its files in the virtual file system as a run dependency, so the
// game's synchronous reads find them all before main. Runs after lumirelle-page.js (which defines
// window.Module) and before lumirelle.js.
(function () {
    'use strict';
    const Module = window.Module;
    // The game's design height in points: a picture drawn taller than this many device pixels
    // reads the density-2 twins (WebHost::pixelsPerPointFor).
    const designHeight = 1024;

    /** The density the game first draws at: the 3:4 picture letterboxed in the canvas, which fills the page. */
    function firstDensity() {
        const canvas = document.getElementById('canvas');
        const box = canvas ? canvas.getBoundingClientRect() : { width: 0, height: 0 };
        const width = box.width || window.innerWidth;
        const height = box.height || window.innerHeight;
        return Math.min(height, width * 4 / 3) * (window.devicePixelRatio || 1) / designHeight;
    }

    const density = firstDensity();
    const names = density > 1 ? ['lumirelle-base', 'lumirelle-2x'] : ['lumirelle-base'];

    // The loaders add up the downloads they have heard of and scale that by how many loaders
    // have run: until every package has reported its size the total is a guess, and the bar
    // would run back when the second one joins. It starts once the total is known.
    const pageStatus = Module.setStatus;
    Module.setStatus = function (text) {
        const downloads = Module.dataFileDownloads || {};
        if (/^Downloading/.test(text || '') && Object.keys(downloads).length < names.length) {
            return;
        }
        if (pageStatus) {
            pageStatus.call(Module, text);
        }
    };

    // A loader that runs once the program's start-up has begun would miss the pre-run list: it
    // pushes its work there only when the program has not started. Until every loader has run,
    // the program waits on one dependency more, and whatever a late loader pushed is run here.
    let waitingFor = names.length;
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

    // Each package's download, done: the offline script waits for these before its worker
    // fetches anything, so nothing is downloaded twice.
    const downloaded = names.map((name) => new Promise((resolve) => {
        const url = new URL(Module.locateFile(name + '.data', ''), document.baseURI).href;
        const seen = () => performance.getEntriesByType('resource').some((entry) => entry.name === url);
        if (seen()) {
            resolve();
            return;
        }
        const observer = new PerformanceObserver(() => {
            if (seen()) {
                observer.disconnect();
                resolve();
            }
        });
        observer.observe({ type: 'resource', buffered: true });
    }));

    for (const name of names) {
        const script = document.createElement('script');
        script.src = name + '.js';
        // In the order given, base first.
        script.async = false;
        script.addEventListener('load', loaderRan);
        script.addEventListener('error', () => {
            loaderRan();
            if (Module.onAbort) {
                Module.onAbort('cannot load ' + script.src);
            }
        });
        document.head.appendChild(script);
    }

    window.lumirellePackages = { density, names, downloaded: Promise.all(downloaded) };
})();
