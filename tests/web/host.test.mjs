// The browser's own host in headless Chromium: a shared picture reaches the parent as a download
// only after the parental gate and a tap on the page's share card (in Firefox too); a link out opens a new tab with
// no way back to the game, only after the gate; analytics are JSON lines in /data; house ads only
// when the address asks; Escape, the browser's back and the script's back each act as the back
// key; the exit dialog's quit goes back to the start card, whose tap brings the game back.
//
//   cd tests/web && LUMI_WEB_SITE=../../build/web/site node --test host.test.mjs
//
// Each case plays in a browser context of its own (its own storage, so nothing one case writes
// into /data is there for the next). Every wait is for the awaited event itself (a command's
// answer, a download's end, a new tab, a page event), bounded by a generous wall-clock limit.
import assert from 'node:assert/strict';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { setTimeout as delay } from 'node:timers/promises';
import os from 'node:os';
import path from 'node:path';
import { test, before, after } from 'node:test';
import {
    browserNames, findNode, launchBrowser, launchChromium, middleOf, openGame, passGate, requireSite, screenNames, seconds,
    startServer,
} from './helpers.mjs';

let server;
let chromium;

before(async () => {
    await requireSite();
    server = await startServer();
    chromium = await launchChromium();
});

after(async () => {
    if (chromium) {
        await chromium.close();
    }
    if (server) {
        await server.stop();
    }
});

/**
 * Runs `body(page, context)` on a new page in a browser context of its own (of `browser`, the
 * file's Chromium unless told, made with `options`), closed after it.
 */
async function inOwnContext(body, { browser = chromium.browser, options = {} } = {}) {
    const context = await browser.createBrowserContext(options);
    try {
        const page = await context.newPage();
        const problems = [];
        page.on('pageerror', (error) => problems.push(String(error)));
        await body(page, context);
        assert.deepEqual(problems, [], 'the page threw nothing');
    } finally {
        await context.close();
    }
}

/** The running scene's game screen: its first layer (the host's overlays stand above it). */
function screenOf(dump) {
    return screenNames(dump)[0];
}

async function toHome(game) {
    assert.equal(await game.command('wait 8'), 'ok');
    const home = await game.dump();
    assert.equal(screenOf(home), 'Main_Screen');
    return home;
}

async function tapNamed(game, name) {
    const node = findNode((await game.dump()).scene, name);
    assert.ok(node, `${name} is on the screen`);
    assert.equal(await game.command(`tap ${middleOf(node)}`), 'ok');
}

/** From the home screen to the carousel (0.8 s, a 1 s fade, then the cards come in). */
async function toCarousel(game) {
    await tapNamed(game, 'playButton');
    assert.equal(await game.command('wait 4.1'), 'ok');
    assert.equal(screenOf(await game.dump()), 'Level_Screen');
}

/** From the start to the spa with its settings panel's row out. */
async function toSpaPanel(game) {
    await toHome(game);
    await toCarousel(game);
    // The spa (a 1 s fade), then the settings panel's row (out in 0.3 s, taps 0.5 s on).
    await tapNamed(game, 'levelCard[1]');
    assert.equal(await game.command('wait 2.5'), 'ok');
    await tapNamed(game, 'settingItem[0]');
    assert.equal(await game.command('wait 0.6'), 'ok');
}

async function tapShare(game) {
    await tapNamed(game, 'settingItem[3]');
    // The capture is taken after the frame that follows the tap and reported on the next.
    assert.equal(await game.command('wait 0.1'), 'ok');
}

/** Whether an element of the page is there and shown. */
function shown(page, selector) {
    return page.evaluate((which) => {
        const element = document.querySelector(which);
        return element !== null && !element.hidden && element.getClientRects().length > 0;
    }, selector);
}

/** The time of `date` in the local zone as YYYYMMDD_HHMMSS, as the download is named. */
function stamp(date) {
    const two = (n) => String(n).padStart(2, '0');
    return `${date.getFullYear()}${two(date.getMonth() + 1)}${two(date.getDate())}_` +
        `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}`;
}

/** The chunk types of a PNG file in order; throws on a cut or malformed one. */
function pngChunks(bytes) {
    const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
    assert.deepEqual([...bytes.subarray(0, 8)], signature, 'a PNG signature');
    const types = [];
    let at = 8;
    while (at < bytes.length) {
        assert.ok(at + 12 <= bytes.length, 'a whole chunk header and CRC');
        const length = bytes.readUInt32BE(at);
        types.push(bytes.subarray(at + 4, at + 8).toString('latin1'));
        at += 12 + length;
    }
    assert.equal(at, bytes.length, 'the last chunk ends where the file does');
    return types;
}

/**
 * Where a context's downloads go and how a test hears of them, per browser: Chromium tells of a
 * download's start (with its name) and end through its DevTools protocol; Firefox, driven through
 * WebDriver BiDi, puts it in the folder given to the context, under a partial name until it is
 * whole, which is what the test waits for there. Resolves with { options (for the context),
 * attach(context), began (the name), finished, detach() }.
 */
async function downloadsInto(name, folder) {
    if (name === 'chromium') {
        let session;
        const watch = {
            options: {},
            async attach(context) {
                session = await chromium.browser.target().createCDPSession();
                await session.send('Browser.setDownloadBehavior',
                    { behavior: 'allow', downloadPath: folder, browserContextId: context.id, eventsEnabled: true });
                watch.finished = new Promise((resolve, reject) => {
                    session.on('Browser.downloadProgress', (event) => {
                        if (event.state === 'completed') {
                            resolve(event);
                        } else if (event.state === 'canceled') {
                            reject(new Error('the download was cancelled'));
                        }
                    });
                });
                watch.began = new Promise((resolve) => session.on('Browser.downloadWillBegin',
                    (event) => resolve(event.suggestedFilename)));
            },
            detach: () => session?.detach(),
        };
        return watch;
    }
    // Bounded beyond the test's own bounds below, so a download that never comes ends the wait.
    const whole = async (partial) => {
        for (const end = Date.now() + 180 * seconds; Date.now() < end;) {
            const names = await readdir(folder);
            const done = names.filter((file) => !/\.part$|\.crdownload$/.test(file));
            if (names.length > 0 && (partial || done.length === names.length) && done.length > 0) {
                return done[0];
            }
            await delay(50);
        }
        throw new Error(`no ${partial ? '' : 'whole '}download in ${folder}`);
    };
    const watch = {
        options: { downloadBehavior: { policy: 'allow', downloadPath: folder } },
        attach() {
            watch.began = whole(true);
            watch.finished = whole(false);
        },
        detach() {},
    };
    return watch;
}

for (const name of browserNames) {
    test(`a shared picture is offered after the gate and saved as a whole PNG download (${name})`, async () => {
        const downloads = await mkdtemp(path.join(os.tmpdir(), 'lumirelle-downloads-'));
        const launched = name === 'chromium' ? null : await launchBrowser({ browser: name });
        const watch = await downloadsInto(name, downloads);
        try {
            await inOwnContext(async (page, context) => {
                await watch.attach(context);
                const game = await openGame(page, server.url);
                await toSpaPanel(game);
                await tapShare(game);

                const asking = await game.dump();
                assert.equal(asking.game.host.gateUrl, '/data/Saved_Image.png', 'the gate is up for the picture');
                assert.equal(asking.game.isShareRunning, true);
                assert.ok(findNode(asking.scene, 'loadingBar'), 'the spinner turns while the share is offered');
                assert.equal(await shown(page, '#share-card'), false, 'no card before the gate');

                await passGate(game);
                assert.equal(await game.command('wait 0.1'), 'ok');
                await page.waitForSelector('#share-card', { visible: true, timeout: 30 * seconds });
                const offered = await game.dump();
                assert.equal(offered.game.host.gateUrl, null);
                assert.equal(offered.game.isShareRunning, true, 'the share goes on while the card waits');
                assert.ok(findNode(offered.scene, 'loadingBar'));
                // Neither browser has the Web Share API on Linux: the card offers a download.
                assert.equal(await page.$eval('#share-go', (button) => button.textContent), 'Save');

                const earliest = stamp(new Date(Date.now() - 1000));
                await page.click('#share-go');
                const file = await Promise.race([watch.began, new Promise((_, reject) =>
                    setTimeout(() => reject(new Error('no download began within 60 s')), 60 * seconds).unref())]);
                await Promise.race([watch.finished, new Promise((_, reject) =>
                    setTimeout(() => reject(new Error('the download did not finish within 120 s')), 120 * seconds).unref())]);
                const latest = stamp(new Date(Date.now() + 1000));

                assert.match(file, /^Lumirelle_\d{8}_\d{6}\.png$/);
                const when = file.slice('Lumirelle_'.length, -'.png'.length);
                assert.ok(when >= earliest && when <= latest, `${when} is the local time of the tap (${earliest} to ${latest})`);
                assert.deepEqual(await readdir(downloads), [file], 'the download is there under its own name alone');
                const saved = await readFile(path.join(downloads, file));
                const types = pngChunks(saved);
                assert.equal(types[0], 'IHDR');
                assert.equal(types[types.length - 1], 'IEND');
                const captured = Buffer.from(await page.evaluate(() =>
                    Array.from(window.lumirelle.readFile('/data/Saved_Image.png'))));
                assert.ok(saved.equals(captured), 'the download is the picture the game captured, byte for byte');

                // The share is over for the game on the next step.
                assert.equal(await shown(page, '#share-card'), false);
                assert.equal(await game.command('wait 0.1'), 'ok');
                const over = await game.dump();
                assert.equal(over.game.isShareRunning, false);
                assert.equal(over.game.host.sharesRunning, 0);
                assert.equal(findNode(over.scene, 'loadingBar'), null);
                assert.ok(over.log.some((line) => line.includes('host: share: over (saved)')), over.log.join('\n'));
                await watch.detach();
            }, { browser: launched ? launched.browser : chromium.browser, options: watch.options });
        } finally {
            await launched?.close();
            await rm(downloads, { recursive: true, force: true });
        }
    });
}

test('Cancel, Escape and the browser\'s back each close the share card, and only the card', async () => {
    await inOwnContext(async (page) => {
        const game = await openGame(page, server.url);
        await toSpaPanel(game);
        const ways = {
            'Cancel': () => page.click('#share-cancel'),
            'Escape': () => page.keyboard.press('Escape'),
            'history.back()': () => page.evaluate(() => new Promise((resolve) => {
                window.addEventListener('popstate', () => resolve(), { once: true });
                history.back();
            })),
        };
        let cancels = 0;
        for (const [way, close] of Object.entries(ways)) {
            await tapShare(game);
            await passGate(game);
            assert.equal(await game.command('wait 0.1'), 'ok');
            await page.waitForSelector('#share-card', { visible: true, timeout: 30 * seconds });
            await close();
            await page.waitForFunction(() => document.querySelector('#share-card') === null, { timeout: 30 * seconds });
            assert.equal(await game.command('wait 1'), 'ok');
            const after = await game.dump();
            cancels += after.log.filter((line) => line.includes('host: share: over (cancelled)')).length;
            assert.equal(cancels, Object.keys(ways).indexOf(way) + 1, `${way} cancels the share, once`);
            assert.equal(after.game.isShareRunning, false);
            // The spa's back key would have gone to the carousel: the key stayed with the card.
            assert.equal(screenOf(after), 'spa_View', `${way} reaches the card, not the game`);
            assert.ok(findNode(after.scene, 'SettingPanel'), 'the panel is back after the share');
        }
    });
});

test('a link out opens in a new tab with no opener, and only after the gate', async () => {
    await inOwnContext(async (page, context) => {
        const game = await openGame(page, server.url);
        await toHome(game);
        const tabs = [];
        context.on('targetcreated', (target) => tabs.push(target));
        await tapNamed(game, 'moreAppsButton');
        assert.equal(await game.command('wait 0.5'), 'ok');
        const asking = await game.dump();
        assert.equal(asking.game.host.gateUrl, 'https://lumirelle.example/apps');
        assert.equal(await shown(page, '#link-card'), false, 'no link before the gate');

        await passGate(game);
        assert.equal(await game.command('wait 0.1'), 'ok');
        await page.waitForSelector('#link-card', { visible: true, timeout: 30 * seconds });
        assert.deepEqual(tabs, [], 'nothing opened by itself: the grown-up taps the link');
        const link = await page.$eval('#link-open', (a) => ({ href: a.href, target: a.target, rel: a.rel }));
        assert.deepEqual(link, { href: 'https://lumirelle.example/apps', target: '_blank', rel: 'noopener noreferrer' });

        const opened = context.waitForTarget((target) => target.type() === 'page' && target !== page.target(),
            { timeout: 60 * seconds });
        await page.click('#link-open');
        const tab = await opened;
        const other = await tab.page();
        // The address cannot be reached from here; the tab has tried it, on its own.
        await other.waitForFunction(() => document.readyState === 'complete', { timeout: 60 * seconds });
        assert.equal(await other.evaluate(() => window.opener), null, 'the new tab cannot reach the game');
        assert.match(tab.url(), /lumirelle\.example\/apps|chrome-error/);
        await page.waitForFunction(() => document.querySelector('#link-card') === null, { timeout: 30 * seconds });
    });
});

test('analytics are JSON lines in /data, the ads are off unless the address asks for house ads', async () => {
    for (const [query, ads] of [['?script', 'off'], ['?script&ads=house', 'house']]) {
        await inOwnContext(async (page) => {
            // Nothing is sent anywhere: every request the page makes is to the game's own server.
            const elsewhere = [];
            page.on('request', (request) => {
                if (!request.url().startsWith(server.url)) {
                    elsewhere.push(request.url());
                }
            });
            const game = await openGame(page, server.url, { query });
            const home = await toHome(game);
            assert.equal(home.game.host.ads, ads, query);
            assert.equal(findNode(home.scene, 'adBanner') !== null, ads === 'house', `the banner with ${query}`);
            await toCarousel(game);
            const carousel = await game.dump();
            assert.equal(findNode(carousel.scene, 'adInterstitial') !== null, ads === 'house',
                `the interstitial with ${query}`);

            const text = await page.evaluate(() =>
                new TextDecoder().decode(window.lumirelle.readFile('/data/analytics.jsonl')));
            assert.ok(text.endsWith('\n'), 'every line is whole');
            const lines = text.slice(0, -1).split('\n').map((line) => JSON.parse(line));
            // The splash brings the plugins up after 2.5 s (the last step before is at 149/60 s).
            assert.deepEqual(lines.map((line) => [line.call, line.gameTime.toFixed(3)]),
                [['init', '2.483'], ['advertisingTracking', '2.483']], text);
            assert.equal(lines[1].requested, true);
            assert.equal(lines[1].collected, false);
            assert.deepEqual(elsewhere, []);
        });
    }
});

test('Escape, the browser\'s back and the script\'s back each bring up the exit dialog on the home screen', async () => {
    await inOwnContext(async (page) => {
        const game = await openGame(page, server.url);
        await toHome(game);
        const ways = {
            'the Escape key': () => page.keyboard.press('Escape'),
            // Wait for the page's own popstate handler, which runs before this one.
            'history.back()': () => page.evaluate(() => new Promise((resolve) => {
                window.addEventListener('popstate', () => resolve(), { once: true });
                history.back();
            })),
            'key back': async () => assert.equal(await game.command('key back'), 'ok'),
        };
        for (const [way, press] of Object.entries(ways)) {
            assert.equal(findNode((await game.dump()).scene, 'exitDialog'), null);
            await press();
            assert.equal(await game.command('wait 0.2'), 'ok');
            const asked = await game.dump();
            assert.ok(findNode(asked.scene, 'exitDialog'), `${way} is the back key`);
            await tapNamed(game, 'exitStay');
            // The home screen hears the back key again a second after the last one.
            assert.equal(await game.command('wait 1'), 'ok');
            assert.equal(findNode((await game.dump()).scene, 'exitDialog'), null, 'stay closes the dialog');
        }
        // The page is never left: its own history entry is back in front.
        assert.deepEqual(await page.evaluate(() => history.state), { lumirelle: 'back' });
        assert.match(page.url(), /index\.html\?script$/);
        // On the carousel back goes home (a 0.7 s fade), from the browser's back as from a key.
        await toCarousel(game);
        await page.evaluate(() => new Promise((resolve) => {
            window.addEventListener('popstate', () => resolve(), { once: true });
            history.back();
        }));
        assert.equal(await game.command('wait 1'), 'ok');
        assert.deepEqual(screenNames(await game.dump()), ['Main_Screen']);
    });
});

test('the exit dialog\'s quit goes back to the start card, and a tap on it brings the game back', async () => {
    await inOwnContext(async (page, context) => {
        const game = await openGame(page, server.url);
        await toHome(game);
        assert.equal(await shown(page, '#start'), false);
        const playing = await game.dump();
        assert.equal(playing.audio.musicPlaying, true, 'the home screen has its music');
        assert.equal(await game.command('key back'), 'ok');
        assert.equal(await game.command('wait 0.2'), 'ok');
        await tapNamed(game, 'exitQuit');
        await page.waitForSelector('#start', { visible: true, timeout: 30 * seconds });
        const away = await game.dump();
        assert.equal(away.audio.musicPaused, true, 'the music stops');
        assert.match(away.log.join('\n'), /host: exit dialog: quit[^]*lifecycle: entered background/);
        // Behind the card the game stands still, and answers; a page hidden and shown again meanwhile
        // does not bring it back (only the card does).
        const other = await context.newPage();
        await other.bringToFront();
        await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 60 * seconds, polling: 100 });
        await page.bringToFront();
        await page.waitForFunction(() => document.visibilityState === 'visible', { timeout: 60 * seconds, polling: 100 });
        await other.close();
        assert.equal(await game.command('wait 1'), 'ok');
        const still = await game.dump();
        assert.equal(still.audio.musicPaused, true);
        assert.doesNotMatch(still.log.join('\n'), /lifecycle: will enter foreground/);
        assert.equal(await shown(page, '#start'), true);

        // The whole card is the button: a finger near its corner, far from the play button drawn on it.
        await page.touchscreen.tap(40, 980);
        await page.waitForFunction(() => document.getElementById('start').hidden, { timeout: 30 * seconds });
        assert.equal(await game.command('wait 0.1'), 'ok');
        const back = await game.dump();
        assert.match(back.log.join('\n'), /lifecycle: will enter foreground/);
        assert.equal(back.audio.musicPaused, false);
        assert.equal(back.audio.musicPlaying, true);
        assert.deepEqual(screenNames(back), ['Main_Screen'], 'the game is where it was left');
    });
});
