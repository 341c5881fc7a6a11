// Keeps the game's data folder /data (the settings, the analytics lines, the captured picture) in
// the browser's storage, so that a reload, a closed tab or a killed browser finds it again.
//
// /data is Emscripten's IDBFS: the files live in the page's memory, as every other file of the
// page, and FS.syncfs copies the folder to and from an IndexedDB database named "/data".
// - Before main, the stored files are loaded into the folder (a run dependency holds the program
//   back until they are in), so the game's first read of its settings finds them.
// - Each time the program has written a file of the folder whole (WebStorage.cpp calls
//   Module.lumirelleStorageWritten after the rename), the folder is copied back once the program
//   has returned to the browser: never in the middle of a write, so a temporary is never copied.
//   At most one copy is in flight; writes during it lead to one more copy after it.
// - One copy is one IndexedDB transaction (library_idbfs.js: every changed file put and every
//   removed one deleted in one "readwrite" transaction), so a browser killed during a copy leaves
//   the store as it was before that copy or as it is after it, never a mixture or a cut file.
// - A first visit (no database yet) starts with an empty folder. A database that cannot be opened
//   (storage off for the site, a private window that has none, an error or no answer within
//   loadLimitMs) starts the game all the same, with one line in the console, on a folder kept in
//   memory only: nothing is copied then, so stored settings are never replaced by a fresh start's.
//
// - Once the child has played a little (gone past the home screen for the first time), the
//   browser is asked once to keep the site's storage (navigator.storage.persist()): without it a
//   browser short of room may evict the offline copy and the settings with it.
//
// window.lumirelleStorage tells how it goes: kept (true once loaded from the store, false when
// playing with memory only), syncing, copies, failures, loaded (a promise of kept), settled()
// (a promise that resolves once no copy is in flight or due) and persistence (null until asked,
// then 'asking', and 'granted', 'refused' or 'unavailable' where the browser has no such call).
//
// Runs after lumirelle-page.js (which defines window.Module) and before lumirelle.js.
(function () {
    'use strict';
    const Module = window.Module;
    const folder = '/data';
    // A store that has not answered by then is taken as one that cannot be opened: the child
    // plays rather than waits. A cold database opens in well under a second.
    const loadLimitMs = 10000;
    // A copy that has not answered by then (IDBFS does not report every abort) lets the next go.
    const syncLimitMs = 30000;
    // After a failed copy the folder is copied again after this long, doubling up to a minute.
    const firstRetryMs = 1000;
    const lastRetryMs = 60000;

    const state = {
        kept: null,
        syncing: false,
        // A whole write was reported since the last copy began.
        due: false,
        scheduled: false,
        copies: 0,
        failures: 0,
        // Why the last copy failed, until one succeeds again (said once in the console).
        problem: null,
        retryMs: firstRetryMs,
        retryTimer: null,
        // Which copy is in flight, so that the answer of one given up on is ignored.
        copy: 0,
    };
    let announceLoaded;
    const loaded = new Promise((resolve) => {
        announceLoaded = resolve;
    });
    let settledWaiters = [];

    function say(text) {
        console.warn('lumirelle: ' + text);
    }

    function describe(error) {
        if (!error) {
            return 'no reason given';
        }
        if (error.name && error.message) {
            return error.name + ': ' + error.message;
        }
        return String(error.message || error);
    }

    function isSettled() {
        return state.kept !== null && !state.syncing && !state.due && !state.scheduled && state.retryTimer === null;
    }

    function checkSettled() {
        if (!isSettled()) {
            return;
        }
        const waiters = settledWaiters;
        settledWaiters = [];
        for (const resolve of waiters) {
            resolve();
        }
    }

    function finishLoad(error) {
        state.kept = !error;
        if (error) {
            say('the settings are not kept in this browser (' + describe(error) + '): playing with memory only');
        }
        Module.removeRunDependency('lumirelle-storage');
        announceLoaded(state.kept);
        checkSettled();
    }

    function loadFolder() {
        const FS = Module.FS;
        try {
            FS.mkdir(folder);
        } catch (error) {
            // Already there.
        }
        const IDBFS = FS.filesystems && FS.filesystems.IDBFS;
        if (!IDBFS) {
            finishLoadWithoutStore('this build has no IDBFS');
            return;
        }
        FS.mount(IDBFS, {}, folder);
        Module.addRunDependency('lumirelle-storage');
        // The load puts the stored files into the folder in its last step. Given up on, it must
        // not come late and put old files over what the game has written since.
        let gaveUp = false;
        const reconcile = IDBFS.reconcile;
        IDBFS.reconcile = function (source, destination, callback) {
            if (gaveUp && destination.type === 'local') {
                callback(new Error('the store answered after the game had started without it'));
                return undefined;
            }
            return reconcile.apply(this, arguments);
        };
        const timer = setTimeout(() => {
            gaveUp = true;
            finishLoad(new Error('no answer within ' + loadLimitMs / 1000 + ' s'));
        }, loadLimitMs);
        const answer = (error) => {
            if (gaveUp) {
                return;
            }
            clearTimeout(timer);
            finishLoad(error);
        };
        // The database is opened first, on its own: IDBFS keeps it for the load and the copies,
        // and a refusal is told as one (IDBFS passes an open's error event on as no error).
        IDBFS.getDB(folder, (error, db) => {
            if (error || !db) {
                answer(new Error('the database cannot be opened' + (error ? ': ' + describe(error) : '')));
                return;
            }
            try {
                FS.syncfs(true, answer);
            } catch (thrown) {
                answer(thrown);
            }
        });
    }

    function finishLoadWithoutStore(reason) {
        Module.addRunDependency('lumirelle-storage');
        finishLoad(new Error(reason));
    }

    function startCopy() {
        state.scheduled = false;
        if (state.kept !== true || state.syncing || !state.due) {
            checkSettled();
            return;
        }
        if (state.retryTimer !== null) {
            clearTimeout(state.retryTimer);
            state.retryTimer = null;
        }
        state.due = false;
        state.syncing = true;
        const copy = ++state.copy;
        const limit = setTimeout(() => copyAnswered(copy, new Error('no answer within ' + syncLimitMs / 1000 + ' s')),
            syncLimitMs);
        try {
            Module.FS.syncfs(false, (error) => {
                clearTimeout(limit);
                copyAnswered(copy, error);
            });
        } catch (error) {
            clearTimeout(limit);
            copyAnswered(copy, error);
        }
    }

    function copyAnswered(copy, error) {
        if (copy !== state.copy || !state.syncing) {
            return;
        }
        state.syncing = false;
        if (error) {
            state.failures += 1;
            if (state.problem === null) {
                say('cannot keep the settings in this browser\'s storage (' + describe(error) +
                    '); trying again');
            }
            state.problem = describe(error);
            // The folder still differs from the store: it is copied again, sooner if a write comes.
            state.due = true;
            state.retryTimer = setTimeout(() => {
                state.retryTimer = null;
                startCopy();
            }, state.retryMs);
            state.retryMs = Math.min(lastRetryMs, state.retryMs * 2);
            return;
        }
        state.copies += 1;
        if (state.problem !== null) {
            say('the settings are kept in this browser\'s storage again');
            state.problem = null;
        }
        state.retryMs = firstRetryMs;
        if (state.due) {
            startCopy();
        } else {
            checkSettled();
        }
    }

    // Called by the program inside a whole write of a file of the folder (WebStorage.cpp): the
    // copy starts once the program has returned to the browser, as a microtask, which a hidden
    // page does not hold back as it does timers.
    Module.lumirelleStorageWritten = function () {
        if (state.kept !== true) {
            return;
        }
        state.due = true;
        if (!state.scheduled) {
            state.scheduled = true;
            queueMicrotask(startCopy);
        }
    };

    Module.preRun = [].concat(Module.preRun || [], loadFolder);

    // The screens before any play: the splash and the home screen.
    const notYetPlaying = new Set(['', 'SplashScreen', 'Main_Screen']);
    let persistence = null;
    function askToStay(event) {
        if (persistence !== null || notYetPlaying.has(event.detail)) {
            return;
        }
        window.removeEventListener('lumirelle-screen', askToStay);
        const storage = navigator.storage;
        if (!storage || typeof storage.persist !== 'function') {
            persistence = 'unavailable';
            return;
        }
        persistence = 'asking';
        const persisted = typeof storage.persisted === 'function' ? storage.persisted() : Promise.resolve(false);
        persisted.then((already) => (already ? true : storage.persist()))
            .then((granted) => {
                persistence = granted ? 'granted' : 'refused';
            }, () => {
                persistence = 'refused';
            });
    }
    window.addEventListener('lumirelle-screen', askToStay);

    window.lumirelleStorage = {
        loaded,
        get kept() {
            return state.kept;
        },
        get syncing() {
            return state.syncing;
        },
        get copies() {
            return state.copies;
        },
        get failures() {
            return state.failures;
        },
        get persistence() {
            return persistence;
        },
        /** Resolves once the folder is loaded and no copy is in flight or due. */
        settled() {
            return new Promise((resolve) => {
                settledWaiters.push(resolve);
                checkSettled();
            });
        },
    };
})();
