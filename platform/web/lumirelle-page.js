// The page's side of the game: the loading ring, the start card a browser needs before it plays
// sound, and window.lumirelle, the script language's door (the same lines and answers as the
// desktop runner's `--script -`).
//
//   await lumirelle.command('wait 8')   // "ok" once 8 s of game time have run on the fixed step
//   JSON.parse(await lumirelle.command('dump -'))
//   await lumirelle.command('shot /data/home.png'); lumirelle.readFile('/data/home.png')
//
// Add ?script to the address to have the commands drive the clock from the first frame (the game
// holds still between them), as a scripted desktop run does; otherwise the game plays in real time
// and commands run alongside. ?ads=house turns the game's own house ads on (--ads house); they are
// off otherwise.
//
// The page speaks the family's language from its first word: ?lang=CODE, else navigator.languages,
// chosen by the game's own chooser (lumirelle-language.js) before the loading card says anything;
// the page's words come from the game's catalogues (lumirelle-words.js), <html lang dir> follows,
// and the game is started in the same language (--lang). window.lumirellePage.say(english, values)
// gives the other scripts the page's words.
//
// The start card also stands in for closing the game: a page cannot close itself, so the exit
// dialog's quit sends the game to the background behind the card, and a tap brings it back.
(function () {
    'use strict';
    const query = new URLSearchParams(window.location.search);
    const scripted = query.has('script');
    const programArguments = scripted ? ['--script'] : [];
    // ?debug echoes the engine's log to the console, at its debug level.
    const debug = query.has('debug');
    if (debug) {
        programArguments.push('--debug');
    }
    if (query.has('ads')) {
        programArguments.push('--ads', query.get('ads'));
    }
    // The language until the chooser answers, and whenever it cannot.
    const language = { code: 'en', tag: 'en', dir: 'ltr', chosen: false };
    const allWords = window.lumirelleWords || {};

    /** The page's words for `english` in the language chosen, each {name} filled from `values`. */
    function say(english, values) {
        const words = allWords[language.code] || {};
        const pattern = Object.prototype.hasOwnProperty.call(words, english) ? words[english] : english;
        return pattern.replace(/\{([A-Za-z_][A-Za-z0-9_]*)\}/g,
            (whole, name) => (values && name in values ? String(values[name]) : whole));
    }
    const canvas = document.getElementById('canvas');
    const loading = document.getElementById('loading');
    const loadingFill = document.getElementById('loading-fill');
    const loadingText = document.getElementById('loading-text');
    const startCard = document.getElementById('start');

    // Resolvers of the commands sent, oldest first: the program answers every line, in order.
    const waiting = [];
    const timings = { start: performance.now(), ready: null, firstFrame: null };

    // Long presses, right clicks and drags of the canvas do nothing but play.
    for (const kind of ['contextmenu', 'selectstart', 'dragstart']) {
        document.addEventListener(kind, (event) => event.preventDefault());
    }
    // A second finger's pinch or a double tap zooms nowhere (iOS ignores user-scalable).
    document.addEventListener('gesturestart', (event) => event.preventDefault());
    document.addEventListener('touchmove', (event) => event.preventDefault(), { passive: false });

    function showProgress(done, total) {
        const fraction = total > 0 ? Math.min(1, done / total) : 0;
        // The ring's dash is its path's 100 units: what is left to come is what stays undrawn.
        loadingFill.style.strokeDashoffset = (100 - fraction * 100).toFixed(1);
        loadingText.textContent = total > 0
            ? say('Loading… {percent}%', { percent: Math.round(fraction * 100) }) : say('Loading…');
        lastProgress = { done, total };
    }
    let lastProgress = { done: 0, total: 0 };

    // The words already on the page, and its language and direction, once the language is known.
    function speak(chosen) {
        const [code, tag, dir] = String(chosen || '').split(' ');
        if (code && tag && (dir === 'rtl' || dir === 'ltr')) {
            Object.assign(language, { code, tag, dir });
        }
        language.chosen = true;
        document.documentElement.lang = language.tag;
        document.documentElement.dir = language.dir;
        loading.setAttribute('aria-label', say('Loading…'));
        // The card shows no words (a picture a pre-reader understands); its name is for a screen reader.
        startCard.setAttribute('aria-label', say('Tap to play'));
        showProgress(lastProgress.done, lastProgress.total);
        programArguments.push('--lang', language.code);
    }

    function audioContext() {
        const sdl = window.Module && window.Module.SDL2;
        return sdl && sdl.audioContext ? sdl.audioContext : null;
    }

    // Chromium hands out a context already running where sound may play. Firefox hands out every
    // context suspended and starts it a moment later where sound may play, so its state says
    // nothing yet; its autoplay policy says whether this context will start without a gesture.
    function soundWaitsForAGesture(context) {
        if (context.state === 'running') {
            return false;
        }
        if (typeof navigator.getAutoplayPolicy === 'function') {
            return navigator.getAutoplayPolicy(context) !== 'allowed';
        }
        return true;
    }

    // Why the start card is up: 'sound' (the loop waits for a gesture before the first frame),
    // 'left' (the game was quit and waits in the background), or null.
    let startCardFor = null;
    const startArt = document.getElementById('start-art');

    /** Shows the start card, its picture drawn from the game's art (lumirelle-card.js). */
    function showStartCard(why) {
        startCardFor = why;
        startCard.hidden = false;
        paintStartCard();
    }

    function paintStartCard() {
        if (startCard.hidden || !window.lumirelleCard) {
            return;
        }
        window.lumirelleCard.paint(startArt).catch((error) => console.warn('lumirelle: start card: ' + error));
    }
    // The card is every shape of the page: drawn again for the new one.
    window.addEventListener('resize', paintStartCard);

    function playAfterGesture() {
        if (startCardFor === null) {
            return;
        }
        const why = startCardFor;
        startCardFor = null;
        startCard.hidden = true;
        const context = audioContext();
        if (context && context.state !== 'running') {
            context.resume();
        }
        if (why === 'sound') {
            window.Module.resumeMainLoop();
        } else {
            window.Module.ccall('lumi_resume', null, [], []);
        }
        canvas.focus();
    }

    function ready() {
        timings.ready = performance.now();
        loading.hidden = true;
        window.lumirelle = {
            command(line) {
                return new Promise((resolve) => {
                    waiting.push(resolve);
                    window.Module.ccall('lumi_command', null, ['string'], [String(line)]);
                });
            },
            /** A file of the game's virtual file system (a shot, the settings) as bytes. */
            readFile(path) {
                return window.Module.FS.readFile(path);
            },
            scripted,
            timings,
        };
        // Sound waits for a tap in most browsers; the game waits with it, so the child hears
        // the splash's music from its start. A scripted page needs no sound.
        const context = audioContext();
        if (!scripted && context && soundWaitsForAGesture(context)) {
            window.Module.pauseMainLoop();
            showStartCard('sound');
        }
        // For the page's other scripts (lumirelle-host.js): the game takes calls from now on.
        window.dispatchEvent(new Event('lumirelle-ready'));
    }

    startCard.addEventListener('pointerup', playAfterGesture);
    // A key on the focused card (Enter, Space) is a gesture too.
    startCard.addEventListener('click', playAfterGesture);

    // The program starts only once the language is known: it waits on one dependency more until
    // then (the chooser is a few kilobytes and answers within milliseconds).
    let languageKnown = false;
    let heldForLanguage = false;
    const choosing = (typeof window.lumirelleLanguageProgram === 'function'
        ? window.lumirelleLanguageProgram().then((chooser) => chooser.ccall('lumi_page_language', 'string',
            ['string', 'string'],
            [query.get('lang') || '', Array.from(navigator.languages || [navigator.language || '']).join('\n')]))
        : Promise.reject(new Error('lumirelle-language.js did not load')))
        .catch((error) => {
            console.warn(`language: ${error}; the page speaks English`);
            return '';
        })
        .then((chosen) => {
            speak(chosen);
            languageKnown = true;
            if (heldForLanguage) {
                window.Module.removeRunDependency('lumirelle-language');
            }
        });

    window.lumirellePage = { say, language, choosing };

    window.Module = {
        canvas,
        arguments: programArguments,
        preRun: [function holdForLanguage() {
            if (!languageKnown) {
                heldForLanguage = true;
                window.Module.addRunDependency('lumirelle-language');
            }
        }],
        // The program and the packages' data under the site's names for them (lumirelle-files.js).
        locateFile: (name, prefix) => (prefix || '') + ((self.lumirelleFiles || {})[name] || name),
        print: (text) => console.log(text),
        // Standard error carries the engine's log lines (only with ?debug: they are its debug
        // level) and the program's own problems, which say "lumirelle:" first and are warnings.
        printErr: (text) => (debug && !/^lumirelle:/.test(text) ? console.debug(text) : console.warn(text)),
        // The file packager reports "Downloading data... (done/total)".
        setStatus(text) {
            const parts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
            if (parts) {
                showProgress(Number(parts[1]), Number(parts[2]));
            }
        },
        // Called from main just before it hands its frames to the browser: the loop exists once
        // main has given way, so the page looks after that, in a microtask: it runs as soon as main
        // has unwound and always before the loop's first animation frame, so a start card pauses
        // the game before it has drawn or stepped at all (a timeout could come after that frame).
        lumirelleReady() {
            queueMicrotask(ready);
        },
        // The exit dialog's quit: the game is in the background until the card is tapped.
        lumirelleShowStartCard() {
            if (startCardFor === null) {
                showStartCard('left');
            }
        },
        // Each screen the game shows, by name ("SplashScreen", "Main_Screen", "Level_Screen",
        // "spa_View", ...), for the page's scripts that wait for one (lumirelle-offline.js,
        // lumirelle-storage.js): window.lumirelleScreen and a "lumirelle-screen" event.
        lumirelleScreen(name) {
            window.lumirelleScreen = name;
            window.dispatchEvent(new CustomEvent('lumirelle-screen', { detail: name }));
        },
        lumirelleFirstFrame() {
            if (timings.firstFrame === null) {
                timings.firstFrame = performance.now();
            }
        },
        lumirelleAnswer(line) {
            const resolve = waiting.shift();
            if (resolve) {
                resolve(line);
            }
        },
        onAbort(what) {
            loading.hidden = false;
            loadingText.textContent = say('The game stopped: {reason}', { reason: what });
        },
    };
})();
