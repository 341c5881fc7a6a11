// The data folder kept in the browser's storage (lumirelle-storage.js, WebStorage): music turned
// off on the home screen is still off after a reload and in a new browser on the same profile; a
// browser killed in the middle of settings writes (SIGKILL, at seeded moments) finds a whole
// settings file holding a value the game wrote; a temporary left in the store is cleared by the
// next start; a store that cannot be opened, and a first visit with none, start the game. The
// reload, the new browser and the kills are played in Chromium and in Firefox.
//
//   cd tests/web && node --test storage.test.mjs
//
// LUMI_STORAGE_SEED plays the kill moments of an earlier run again (every run prints its seed).
// Every wait is for the awaited event itself (a command's answer, the store settled, a process's
// exit), each bounded by a generous wall-clock limit.
import assert from 'node:assert/strict';
import { once } from 'node:events';
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test, before, after } from 'node:test';
import {
    browserNames, findNode, gameOn, launchBrowser, launchChromium, middleOf, openGame, requireSite, seconds, startServer,
} from './helpers.mjs';

let server;

before(async () => {
    await requireSite();
    server = await startServer();
});

after(async () => {
    if (server) {
        await server.stop();
    }
});

/** A profile folder of the test's own, kept across browsers until `remove`. */
async function keptProfile() {
    const folder = await mkdtemp(path.join(os.tmpdir(), 'lumirelle-storage-'));
    return { folder, remove: () => rm(folder, { recursive: true, force: true }) };
}

/** The console's lines of a page, kept as they come. */
function consoleOf(page) {
    const lines = [];
    page.on('console', (message) => lines.push(message.text()));
    page.on('pageerror', (error) => lines.push('page error: ' + String(error)));
    return lines;
}

/** The game on its home screen: 8 s of the fixed clock from the start. */
async function toHome(game) {
    assert.equal(await game.command('wait 8'), 'ok');
    const home = await game.dump();
    const sound = findNode(home.scene, 'soundButton');
    assert.ok(sound, 'the home screen has its music button');
    return { home, tapSound: `tap ${middleOf(sound)}` };
}

/** Taps the music button and waits out its 0.8 s lock; resolves with the game's isMusicOn after. */
async function toggleMusic(game, tapSound) {
    assert.equal(await game.command(tapSound), 'ok');
    assert.equal(await game.command('wait 0.9'), 'ok');
    return (await game.dump()).game.isMusicOn;
}

function settled(page) {
    return page.evaluate(() => window.lumirelleStorage.settled());
}

/** Reads the store itself (the IndexedDB database "/data") from a page of the site's origin. */
function storedFiles(page) {
    return page.evaluate(async () => {
        const names = (await indexedDB.databases()).map((database) => database.name);
        if (!names.includes('/data')) {
            return null;
        }
        const db = await new Promise((resolve, reject) => {
            const request = indexedDB.open('/data');
            request.onsuccess = () => resolve(request.result);
            request.onerror = () => reject(request.error);
        });
        try {
            const files = {};
            const store = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
            await new Promise((resolve, reject) => {
                const cursor = store.openCursor();
                cursor.onsuccess = () => {
                    const at = cursor.result;
                    if (!at) {
                        resolve();
                        return;
                    }
                    const contents = at.value.contents;
                    files[at.key] = contents ? new TextDecoder().decode(contents) : null;
                    at.continue();
                };
                cursor.onerror = () => reject(cursor.error);
            });
            return files;
        } finally {
            db.close();
        }
    });
}

/**
 * A settings file's isMusicOn, or a reason it is not a whole settings file as the game writes
 * them: the XML declaration, a root with its version and its count of entries, that many entries,
 * the root closed and a newline at the end.
 */
function readSettings(text) {
    const whole = /^<\?xml version="1.0" encoding="UTF-8"\?>\n<settings version="1" count="(\d+)">\n((?: {4}<(?:bool|int|float) key="[^"]*" value="[^"]*"\/>\n)*)<\/settings>\n$/
        .exec(text);
    if (!whole) {
        return { problem: 'not a whole settings file' };
    }
    const entries = whole[2].split('\n').filter((line) => line);
    if (entries.length !== Number(whole[1])) {
        return { problem: `${entries.length} entries where the root counts ${whole[1]}` };
    }
    const music = /<bool key="isMusicOn" value="(true|false)"\/>/.exec(whole[2]);
    return music ? { isMusicOn: music[1] === 'true' } : { problem: 'no isMusicOn' };
}

/** Stands in for IndexedDB on a page (before its scripts run): every open answers `lateMs` late. */
function slowStore(lateMs) {
    const open = IDBFactory.prototype.open;
    IDBFactory.prototype.open = function (...args) {
        const request = open.apply(this, args);
        const late = {
            get result() {
                return request.result;
            },
            get error() {
                return request.error;
            },
        };
        request.onupgradeneeded = (event) => late.onupgradeneeded && late.onupgradeneeded(event);
        request.onsuccess = (event) => setTimeout(() => late.onsuccess && late.onsuccess(event), lateMs);
        request.onerror = (event) => late.onerror && late.onerror(event);
        return late;
    };
}

/** The seeded random numbers of the kill moments (mulberry32), in [0, 1). */
function seeded(seed) {
    let state = seed >>> 0;
    return () => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

for (const name of browserNames) {
    test(`music off is kept through a reload and in a new browser on the same profile, from a first visit with no store to a slow one (${name})`, async () => {
        const profile = await keptProfile();
        let launched = await launchBrowser({ browser: name, profile: profile.folder });
        try {
            let page = await launched.browser.newPage();
            let lines = consoleOf(page);
            // The site's origin has no store yet: its first visit starts on the game's defaults. (A
            // picture of the site is a page of its origin that is not the game.)
            await page.goto(`${server.url}app_icon_192.png`);
            assert.equal(await storedFiles(page), null, 'a new profile holds no store');
            let game = await openGame(page, server.url);
            assert.equal(await page.evaluate(() => window.lumirelleStorage.loaded), true);
            let { home, tapSound } = await toHome(game);
            assert.equal(home.game.isMusicOn, true, 'music is on at a first visit');
            assert.equal(await toggleMusic(game, tapSound), false);
            await settled(page);
            const stored = await storedFiles(page);
            assert.equal(readSettings(stored['/data/settings.xml']).isMusicOn, false, 'the store holds music off');
            assert.deepEqual(lines.filter((line) => /not kept|cannot keep|unreadable/.test(line)), []);

            await page.reload({ waitUntil: 'load', timeout: 120 * seconds });
            await page.waitForFunction(() => window.lumirelle !== undefined, { timeout: 180 * seconds, polling: 100 });
            game = gameOn(page);
            assert.equal((await game.dump()).game.isMusicOn, false, 'a reload starts with music off');
            ({ home, tapSound } = await toHome(game));
            assert.equal(findNode(home.scene, 'soundButton').picture, 'soundof.png', 'the button shows music off');
            // Music on and off again, each settled, so the browser closed next finds the last one.
            assert.equal(await toggleMusic(game, tapSound), true);
            assert.equal(await toggleMusic(game, tapSound), false);
            await settled(page);
            await launched.close();

            launched = await launchBrowser({ browser: name, profile: profile.folder });
            page = await launched.browser.newPage();
            lines = consoleOf(page);
            game = await openGame(page, server.url);
            assert.equal((await game.dump()).game.isMusicOn, false, 'a new browser on the profile starts with music off');
            ({ tapSound } = await toHome(game));
            assert.equal(await toggleMusic(game, tapSound), true);
            await settled(page);
            await launched.close();

            launched = await launchBrowser({ browser: name, profile: profile.folder });
            page = await launched.browser.newPage();
            game = await openGame(page, server.url);
            assert.equal((await game.dump()).game.isMusicOn, true, 'and music turned back on is kept as well');
            ({ tapSound } = await toHome(game));
            assert.equal(await toggleMusic(game, tapSound), false);
            await settled(page);
            await launched.close();

            // A store slower to open than the page's packages are to load: the game waits for it.
            launched = await launchBrowser({ browser: name, profile: profile.folder });
            page = await launched.browser.newPage();
            await page.evaluateOnNewDocument(slowStore, 3000);
            game = await openGame(page, server.url);
            assert.equal((await game.dump()).game.isMusicOn, false, 'a store that answers 3 s late is read before the game');
        } finally {
            await launched.close();
            await profile.remove();
        }
    });
}

test('a temporary left in the store is cleared by the next start', async () => {
    const profile = await keptProfile();
    let chromium = await launchChromium({ profile: profile.folder });
    try {
        let page = await chromium.browser.newPage();
        await openGame(page, server.url);
        await settled(page);
        await chromium.close();
        // What a copy made in the middle of a write would have left: a temporary of every page's
        // pid (42) beside the settings, cut short. Put in with no game open, whose next copy would
        // take it out of the store again.
        chromium = await launchChromium({ profile: profile.folder });
        page = await chromium.browser.newPage();
        await page.goto(`${server.url}app_icon_192.png`);
        await page.evaluate(() => new Promise((resolve, reject) => {
            const request = indexedDB.open('/data');
            request.onerror = () => reject(request.error);
            request.onsuccess = () => {
                const db = request.result;
                const transaction = db.transaction('FILE_DATA', 'readwrite');
                transaction.objectStore('FILE_DATA').put({
                    timestamp: new Date(),
                    mode: 0o100644,
                    contents: new TextEncoder().encode('<?xml version="1.0" encoding="UTF-8"?>\n<settings vers'),
                }, '/data/settings.xml.tmp-42-3');
                transaction.oncomplete = () => {
                    db.close();
                    resolve();
                };
                transaction.onerror = () => reject(transaction.error);
            };
        }));
        assert.ok(Object.keys(await storedFiles(page)).includes('/data/settings.xml.tmp-42-3'));
        await chromium.close();

        chromium = await launchChromium({ profile: profile.folder });
        page = await chromium.browser.newPage();
        const game = await openGame(page, server.url);
        assert.deepEqual(await page.evaluate(() => window.Module.FS.readdir('/data').filter((name) => name.includes('.tmp-'))),
            [], 'the start removed the temporary from the folder');
        assert.equal((await game.dump()).game.isMusicOn, true);
        await settled(page);
        const names = Object.keys(await storedFiles(page));
        assert.ok(names.includes('/data/settings.xml'), names.join(', '));
        assert.deepEqual(names.filter((name) => name.includes('.tmp-')), [], 'and the next copy from the store');
    } finally {
        await chromium.close();
        await profile.remove();
    }
});

test('a store that cannot be opened starts the game all the same, with memory only and one line', async () => {
    // Each stands in for the browser's IndexedDB on the page before any script runs.
    const cases = [
        {
            name: 'the open is refused at once (storage off for the site)',
            fake: () => {
                IDBFactory.prototype.open = function () {
                    throw new DOMException('The user denied permission to access the database.', 'SecurityError');
                };
            },
            reason: /SecurityError/,
        },
        {
            name: 'the open fails (a private window without storage, a full disk)',
            fake: () => {
                IDBFactory.prototype.open = function () {
                    const request = {};
                    setTimeout(() => {
                        request.error = new DOMException('A mutation operation was attempted on a database that did not allow mutations.', 'InvalidStateError');
                        request.onerror({ target: request, preventDefault() {} });
                    }, 0);
                    return request;
                };
            },
            reason: /cannot be opened/,
        },
        {
            name: 'the open never answers',
            fake: () => {
                IDBFactory.prototype.open = function () {
                    return {};
                };
            },
            reason: /no answer within 10 s/,
        },
    ];
    const chromium = await launchChromium();
    try {
        for (const c of cases) {
            const page = await chromium.browser.newPage();
            const lines = consoleOf(page);
            await page.evaluateOnNewDocument(c.fake);
            const game = await openGame(page, server.url);
            assert.equal(await page.evaluate(() => window.lumirelleStorage.loaded), false, c.name);
            const said = lines.filter((line) => /settings are not kept/.test(line));
            assert.equal(said.length, 1, `${c.name}: ${lines.join('\n')}`);
            assert.match(said[0], c.reason, c.name);
            assert.match(said[0], /playing with memory only/, c.name);
            // The game plays, and its settings live in memory: the switch works, nothing is copied.
            const { home, tapSound } = await toHome(game);
            assert.equal(home.game.isMusicOn, true, c.name);
            assert.equal(await toggleMusic(game, tapSound), false, c.name);
            await settled(page);
            assert.equal(await page.evaluate(() => window.lumirelleStorage.copies), 0, c.name);
            assert.equal(lines.filter((line) => /settings are not kept|cannot keep/.test(line)).length, 1, c.name);
            await page.close();
        }
    } finally {
        await chromium.close();
    }
});

for (const name of browserNames) {
    test(`a browser killed in the middle of settings writes finds a whole settings file, one the game wrote (${name})`, async () => {
        const seed = Number(process.env.LUMI_STORAGE_SEED || Date.now() % 1000000007);
        console.log(`storage kills: seed ${seed} (LUMI_STORAGE_SEED=${seed} plays these moments again)`);
        const random = seeded(seed);
        const kills = 8;
        // Every settings file the game held in its memory, as seen between the kills' rounds.
        const written = new Set();
        let killedInCopy = 0;
        // Kills after which the store held an older file than the game's memory did at the kill: the
        // copy in flight was cut off, and the store stayed as the copy before had left it.
        let copiesCut = 0;
        let atKill = null;
        const profile = await keptProfile();
        let launched = null;
        try {
            for (let round = 0; round <= kills; ++round) {
                launched = await launchBrowser({ browser: name, profile: profile.folder });
                const page = await launched.browser.newPage();
                const lines = consoleOf(page);
                // The store as the last browser left it, before this page's game writes anything.
                await page.goto(`${server.url}app_icon_192.png`);
                const stored = await storedFiles(page);
                let expected = true;
                if (round > 0) {
                    const names = Object.keys(stored || {});
                    assert.deepEqual(names.filter((name) => name.includes('.tmp-')), [], `round ${round}: no temporary in the store`);
                    const text = stored['/data/settings.xml'];
                    const settings = readSettings(text || '');
                    assert.equal(settings.problem, undefined, `round ${round}: ${settings.problem}:\n${text}`);
                    assert.ok(written.has(text), `round ${round}: the stored settings are a file the game wrote:\n${text}`);
                    for (const line of (stored['/data/analytics.jsonl'] || '').split('\n').filter((l) => l)) {
                        assert.doesNotThrow(() => JSON.parse(line), `round ${round}: a whole analytics line: ${line}`);
                    }
                    expected = settings.isMusicOn;
                    copiesCut += atKill.syncing && text !== atKill.settings ? 1 : 0;
                }
                const game = await openGame(page, server.url);
                assert.equal((await game.dump()).game.isMusicOn, expected, `round ${round}: the game reads the stored value`);
                assert.deepEqual(lines.filter((line) => /unreadable|not kept|cannot keep/.test(line)), [], `round ${round}`);
                if (round === kills) {
                    break;
                }
                const { tapSound } = await toHome(game);
                // Each copy to the store waits a seeded while before it starts, as a slow disk would: a
                // copy lasts longer than a look takes even on a busy machine, so the kills below find
                // one in flight instead of depending on how fast the browser answers the looks.
                await page.evaluate((holdMs) => {
                    const fs = window.Module.FS;
                    const copy = fs.syncfs.bind(fs);
                    fs.syncfs = (populate, done) => (populate ? copy(populate, done) :
                        setTimeout(() => copy(populate, done), holdMs));
                }, 300 + Math.floor(random() * 500));
                const look = () => page.evaluate(() => ({
                    syncing: window.lumirelleStorage.syncing,
                    settings: new TextDecoder().decode(window.Module.FS.readFile('/data/settings.xml')),
                }));
                written.add((await look()).settings);
                // Taps of the switch, each once its lock is over; the last one is sent without waiting,
                // and the kill comes at a seeded moment of its write and copy: the first look after the
                // moment that finds a copy in flight (or, failing that within ten seconds, the moment
                // itself). A scripted page steps as fast as it can, so each wait is its answer.
                const toggles = 1 + Math.floor(random() * 6);
                for (let i = 0; i < toggles - 1; ++i) {
                    assert.equal(await game.command(tapSound), 'ok');
                    assert.equal(await game.command('wait 0.85'), 'ok');
                    written.add((await look()).settings);
                }
                await page.evaluate((tap) => {
                    window.lumirelle.command(tap);
                }, tapSound);
                const moment = Date.now() + random() * 60;
                let seen = await look();
                while (Date.now() < moment || (!seen.syncing && Date.now() < moment + 10000)) {
                    seen = await look();
                    written.add(seen.settings);
                }
                const browserProcess = launched.browser.process();
                const exited = once(browserProcess, 'exit');
                browserProcess.kill('SIGKILL');
                killedInCopy += seen.syncing ? 1 : 0;
                atKill = seen;
                await exited;
                launched = null;
            }
            console.log(`storage kills: ${kills} kills, ${killedInCopy} with a copy in flight, ${copiesCut} of them ` +
                `leaving the store as the copy before; ${written.size} settings files seen`);
            assert.ok(killedInCopy > 0, 'no kill came while a copy was in flight: the run shows nothing (another seed)');
            assert.ok(copiesCut > 0, 'every copy in flight at a kill was done before it: no kill cut one (another seed)');
        } finally {
            if (launched) {
                await launched.close();
            }
            await profile.remove();
        }
    });
}
