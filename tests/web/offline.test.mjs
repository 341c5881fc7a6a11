// The browser build offline and installable: after one visit the service worker controls the
// page, and with the server stopped a reload still plays (in Chromium and in Firefox); a page
// drawn at density 1 never downloads the density-2 packages, one drawn at density 2 does and reads
// their pictures, and each page downloads its first packages before main and the rest after; the
// loading ring runs from 0 to 100% over the first packages; the web app manifest has what a home
// screen and an install dialog need, its icons and screenshots load, and Chromium finds it
// installable; a new build's worker takes over once the old build's page is closed and deletes
// the old build's cache.
//
//   cd tests/web && LUMI_WEB_SITE=../../build/web/site node --test offline.test.mjs
//
// Each case has a browser profile of its own, so no worker or cache of another case is there.
// Every wait is for the awaited event itself, bounded by a generous wall-clock limit.
import assert from 'node:assert/strict';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test, before } from 'node:test';
import {
    browserNames, findNode, gameOn, launchBrowser, launchChromium, middleOf, openGame, requireSite, screenNames, seconds,
    site, startServer, tablet,
} from './helpers.mjs';

const designHeight = 1024;

before(async () => {
    await requireSite();
});

/**
 * Runs `body(browser, server)` with a browser (`name`, Chromium unless told) and a server of its
 * own, both closed after it.
 */
async function withBrowserAndServer(body, name = 'chromium') {
    const server = await startServer();
    const launched = await launchBrowser({ browser: name });
    try {
        await body(launched.browser, server);
    } finally {
        await launched.close();
        await server.stop();
    }
}

/** Collects the page's errors, and the names of the site's files it asks the network for. */
function watch(page) {
    const problems = [];
    const requested = [];
    page.on('pageerror', (error) => problems.push(String(error)));
    page.on('console', (message) => {
        if (message.type() === 'error') {
            problems.push(message.text());
        }
    });
    page.on('request', (request) => requested.push(new URL(request.url()).pathname.replace(/^\//, '')));
    return { problems, requested };
}

/** Plays from the splash to the home screen and on to the carousel, as play.test.mjs does. */
async function playsToTheCarousel(game) {
    assert.equal(await game.command('wait 8'), 'ok');
    const home = await game.dump();
    assert.equal(home.frame, 480);
    assert.deepEqual(screenNames(home), ['Main_Screen']);
    const play = findNode(home.scene, 'playButton');
    assert.ok(play, 'the home screen has its Play button');
    assert.equal(await game.command(`tap ${middleOf(play)}`), 'ok');
    assert.equal(await game.command('wait 4.1'), 'ok');
    assert.deepEqual(screenNames(await game.dump()), ['Level_Screen']);
}

/** Which of a design-1 picture and its twin the page's file system holds. */
function picturesInFileSystem(page) {
    return page.evaluate(() => {
        const has = (path) => {
            try {
                window.Module.FS.stat(path);
                return true;
            } catch {
                return false;
            }
        };
        return { plain: has('/assets/down_penal_tool_2.png'), twin: has('/assets/down_penal_tool_2@2x.png') };
    });
}

for (const name of browserNames) {
    test(`after one visit the worker controls the page, and with the server stopped a reload plays (${name})`, async () => {
        await withBrowserAndServer(async (browser, server) => {
            const page = await browser.newPage();
            const { problems } = watch(page);
            await openGame(page, server.url);
            assert.equal(await page.evaluate(() => window.lumirelleOffline), true, 'the page is ready to play offline');
            assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
            const scriptUrl = await page.evaluate(() => navigator.serviceWorker.controller.scriptURL);
            assert.equal(scriptUrl, `${server.url}sw.js`);

            await server.stop();
            // Not the same address as the first visit (another query): every page of the site is
            // the cached index.html. A file the worker lacks fails its loader at once.
            const failed = new Promise((_, reject) => page.once('pageerror', reject));
            await page.goto(`${server.url}index.html?script&from=home-screen`, { waitUntil: 'load', timeout: 120 * seconds });
            await Promise.race([failed,
                page.waitForFunction(() => window.lumirelle !== undefined, { timeout: 180 * seconds, polling: 100 })]);
            assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
            // The later packages come after main, from the worker's cache too.
            await page.evaluate(() => window.lumirellePackages.downloaded);
            assert.deepEqual(await picturesInFileSystem(page), { plain: true, twin: true },
                'the density-2 packages came from the worker\'s cache');
            await playsToTheCarousel(gameOn(page));

            // The site's root, too.
            await page.goto(server.url, { waitUntil: 'load', timeout: 120 * seconds });
            assert.equal(await page.evaluate(() => document.title), 'Lumirelle');
            assert.deepEqual(problems, []);
        }, name);
    });
}

// The packages of a page at density 1, and at density 2 (its own, then the density-1 pictures a
// page made smaller falls back to).
const atDensity1 = ['lumirelle-common', 'lumirelle-start-1', 'lumirelle-carousel-1', 'lumirelle-spa-1',
    'lumirelle-makeup-1', 'lumirelle-dressup-1'];
const atDensity2 = ['lumirelle-common', 'lumirelle-start-2', 'lumirelle-carousel-2', 'lumirelle-spa-2',
    'lumirelle-makeup-2', 'lumirelle-dressup-2', 'lumirelle-start-1', 'lumirelle-carousel-1', 'lumirelle-spa-1',
    'lumirelle-makeup-1', 'lumirelle-dressup-1'];

test('a page drawn at density 1 never downloads the density-2 packages; at density 2 it does and reads them', async () => {
    const cases = [
        // 1024 device pixels of picture height: exactly density 1.
        { viewport: { width: 768, height: 1024, deviceScaleFactor: 1, hasTouch: true, isMobile: true }, density: 1,
            names: atDensity1, twin: false },
        { viewport: tablet, density: 2, names: atDensity2, twin: true },
        // A wide window: the 3:4 picture is as tall as the window, 700 x 1.5 = 1050 pixels.
        { viewport: { width: 1600, height: 700, deviceScaleFactor: 1.5 }, density: 1050 / designHeight,
            names: atDensity2, twin: true },
        // A tall phone: the picture is as wide as the phone, 360 x 4/3 x 2 = 960 pixels tall.
        { viewport: { width: 360, height: 800, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
            density: 960 / designHeight, names: atDensity1, twin: false },
    ];
    await withBrowserAndServer(async (browser, server) => {
        for (const c of cases) {
            const label = `${c.viewport.width} x ${c.viewport.height} at ${c.viewport.deviceScaleFactor}`;
            // A context of its own: no worker or cache of the case before.
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            const { problems, requested } = watch(page);
            const game = await openGame(page, server.url, { viewport: c.viewport });
            const chosen = await page.evaluate(() => ({
                density: window.lumirellePackages.density, names: window.lumirellePackages.names,
                first: window.lumirellePackages.first }));
            assert.ok(Math.abs(chosen.density - c.density) < 1e-9, `${label}: density ${chosen.density}`);
            assert.deepEqual(chosen.names, c.names, label);
            assert.deepEqual(chosen.first, c.names.slice(0, 2), `${label}: the common and first screens' packages first`);
            // Once the worker holds all it keeps, nothing asked for the other packages either.
            assert.equal(await page.evaluate(() => window.lumirelleOffline), true, label);
            assert.deepEqual(await picturesInFileSystem(page), { plain: true, twin: c.twin }, label);
            // At density 2 each density-2 package twice: the loader's download, then once through
            // the worker that keeps it.
            const packages = requested.filter((name) => name.endsWith('.data')).sort();
            const twice = c.names.flatMap((name) => (name.endsWith('-2') ? [name, name] : [name]));
            assert.deepEqual(packages, twice.map((name) => `${name}.data`).sort(),
                `${label}: the page asked for ${packages.join(', ')}`);
            const cached = await page.evaluate(async () => (await caches.match('lumirelle-makeup-2.data')) !== undefined);
            assert.equal(cached, c.twin, `${label}: the worker keeps the density-2 packages only when they were used`);
            assert.equal(await game.command('wait 8'), 'ok');
            const home = await game.dump();
            assert.deepEqual(screenNames(home), ['Main_Screen'], label);
            assert.deepEqual(problems, [], label);
            await context.close();
        }
    });
});

test('the loading ring runs from 0 to 100% over the first packages, never back, over the splash picture', async () => {
    await withBrowserAndServer(async (browser, server) => {
        const page = await browser.newPage();
        // Every dash the ring's fill is given, from the page's first parse on (the part of its
        // 100 units left undrawn), as the share of it drawn.
        await page.evaluateOnNewDocument(() => {
            window.barWidths = [];
            new MutationObserver(() => {
                const fill = document.getElementById('loading-fill');
                const left = fill && fill.style.strokeDashoffset;
                const drawn = left ? `${100 - Number.parseFloat(left)}%` : '';
                if (drawn !== window.barWidths[window.barWidths.length - 1]) {
                    window.barWidths.push(drawn);
                }
            }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['style'] });
        });
        const picture = page.waitForResponse((response) => response.url().endsWith('/loading@2x.png'),
            { timeout: 60 * seconds });
        await openGame(page, server.url, { viewport: tablet });
        assert.equal((await picture).status(), 200, 'the tablet\'s loading card shows the splash picture at its density');
        const widths = await page.evaluate(() => window.barWidths.filter((width) => width !== ''));
        const percents = widths.map((width) => Number.parseFloat(width));
        assert.ok(percents.length >= 2, `the bar moved: ${widths.join(' ')}`);
        assert.equal(percents[percents.length - 1], 100, `the bar ends full: ${widths.join(' ')}`);
        for (let i = 1; i < percents.length; ++i) {
            assert.ok(percents[i] >= percents[i - 1], `the bar ran back: ${widths.join(' ')}`);
        }
        // Its first share is a small part of the 2.2 MB of both first packages, not of the first alone.
        assert.ok(percents[0] < 50, `the bar started at ${percents[0]}%`);
        const status = await page.evaluate(() => {
            // In the order the downloads began.
            const downloads = window.Module.dataFileDownloads;
            return Object.keys(downloads);
        });
        assert.deepEqual(status.slice(0, 2).sort(), ['lumirelle-common.data', 'lumirelle-start-2.data'],
            'the ring is over the first packages');
    });
});

test('the web app manifest has what a home screen needs, and its icons load', async () => {
    await withBrowserAndServer(async (browser, server) => {
        const page = await browser.newPage();
        await page.goto(`${server.url}index.html?script`, { waitUntil: 'load', timeout: 120 * seconds });
        const { href, type, manifest } = await page.evaluate(async () => {
            const link = document.querySelector('link[rel="manifest"]');
            const response = await fetch(link.href);
            return { href: link.href, type: response.headers.get('Content-Type'), manifest: await response.json() };
        });
        assert.equal(href, `${server.url}lumirelle.webmanifest`);
        assert.equal(type, 'application/manifest+json');
        assert.equal(manifest.name, 'Lumirelle');
        assert.ok(manifest.short_name && manifest.short_name.length <= 12, `short_name ${manifest.short_name}`);
        assert.equal(new URL(manifest.start_url, href).href, `${server.url}index.html`);
        assert.equal(new URL(manifest.scope, href).href, server.url);
        assert.equal(manifest.display, 'fullscreen');
        assert.equal(manifest.orientation, 'portrait');
        assert.equal(manifest.background_color, '#f2dcf8');
        assert.equal(manifest.theme_color, '#f2dcf8');
        const sizes = await page.evaluate(async (icons, base) => Promise.all(icons.map(async (icon) => {
            const image = new Image();
            image.src = new URL(icon.src, base).href;
            await image.decode();
            return { sizes: icon.sizes, purpose: icon.purpose, type: icon.type,
                decoded: `${image.naturalWidth}x${image.naturalHeight}` };
        })), manifest.icons, href);
        for (const icon of sizes) {
            assert.equal(icon.decoded, icon.sizes, `an icon said to be ${icon.sizes} decodes at ${icon.decoded}`);
            assert.equal(icon.type, 'image/png');
        }
        assert.deepEqual(sizes.map((icon) => `${icon.sizes} ${icon.purpose}`).sort(),
            ['192x192 any', '512x512 any', '512x512 maskable']);

        // What a richer install dialog shows: the app's own id (the site's folder, whatever the
        // start address becomes), its shelves, and a screenshot of each shape at its real size.
        assert.equal(new URL(manifest.id, new URL(manifest.start_url, href)).href, server.url);
        assert.deepEqual(manifest.categories, ['games', 'kids', 'education']);
        const shots = await page.evaluate(async (screenshots, base) => Promise.all(screenshots.map(async (shot) => {
            const image = new Image();
            image.src = new URL(shot.src, base).href;
            await image.decode();
            return { form: shot.form_factor, sizes: shot.sizes, type: shot.type, label: typeof shot.label,
                decoded: `${image.naturalWidth}x${image.naturalHeight}` };
        })), manifest.screenshots, href);
        assert.deepEqual(shots, [
            { form: 'narrow', sizes: '768x1024', type: 'image/png', label: 'string', decoded: '768x1024' },
            { form: 'wide', sizes: '1024x768', type: 'image/png', label: 'string', decoded: '1024x768' },
        ]);
    });
});

// Chromium's own reading of the manifest, through its DevTools protocol (which Firefox does not
// speak, and Firefox installs no web apps on the desktop): nothing stands in the way of installing
// the game, the manifest parses without an error, and the id and screenshots are what it read.
test('Chromium finds the game installable, and reads its id and screenshots from the manifest', async () => {
    await withBrowserAndServer(async (browser, server) => {
        const page = await browser.newPage();
        await openGame(page, server.url);
        const session = await page.createCDPSession();
        try {
            assert.deepEqual(await session.send('Page.getInstallabilityErrors'), { installabilityErrors: [] });
            const { url, errors, manifest } = await session.send('Page.getAppManifest');
            assert.equal(url, `${server.url}lumirelle.webmanifest`);
            assert.deepEqual(errors, []);
            assert.equal(manifest.id, server.url);
            assert.equal(manifest.startUrl, `${server.url}index.html`);
            assert.equal(manifest.display, 'kFullscreen');
            assert.deepEqual(manifest.screenshots.map((shot) => [shot.image.url, shot.image.sizes, shot.formFactor]), [
                [`${server.url}screenshot-narrow.png`, '768x1024', 'kNarrow'],
                [`${server.url}screenshot-wide.png`, '1024x768', 'kWide'],
            ]);
            assert.deepEqual(await session.send('Page.getAppId'), { appId: server.url, recommendedId: '/index.html' });
        } finally {
            await session.detach();
        }
    });
});

test('a new build\'s worker takes over once the old page is closed, and deletes the old cache', async () => {
    // The site in a folder of a server's root, so a page of the same origin outside the worker's
    // scope can watch the worker without being one of its pages.
    const root = await mkdtemp(path.join(os.tmpdir(), 'lumirelle-site-'));
    try {
        await cp(site, path.join(root, 'game'), { recursive: true });
        const server = await startServer({ root });
        const chromium = await launchChromium();
        try {
            const browser = chromium.browser;
            const game = `${server.url}game/`;
            const page = await browser.newPage();
            await openGame(page, game);
            assert.equal(await page.evaluate(() => window.lumirelleOffline), true);
            const oldCaches = await page.evaluate(() => caches.keys());
            assert.equal(oldCaches.length, 1);
            assert.match(oldCaches[0], /^lumirelle-[0-9a-f]{16}$/);

            // A rebuild changes a file the worker serves, so its cache gets another name.
            const workerFile = path.join(root, 'game', 'sw.js');
            const worker = await readFile(workerFile, 'utf8');
            assert.ok(worker.includes(oldCaches[0]));
            await writeFile(workerFile, worker.replace(oldCaches[0], 'lumirelle-0123456789abcdef'));
            await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
            await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null,
                { timeout: 120 * seconds, polling: 100 });
            // Installed and waiting: the open page keeps the old build.
            assert.deepEqual((await page.evaluate(() => caches.keys())).sort(), [oldCaches[0], 'lumirelle-0123456789abcdef'].sort());
            await page.close();

            const watcher = await browser.newPage();
            await watcher.goto(server.url, { waitUntil: 'load', timeout: 60 * seconds });
            await watcher.waitForFunction(async (scope) => {
                const registration = await navigator.serviceWorker.getRegistration(scope);
                const names = await caches.keys();
                return registration.waiting === null && registration.active !== null &&
                    names.length === 1 && names[0] === 'lumirelle-0123456789abcdef';
            }, { timeout: 120 * seconds, polling: 100 }, game);

            const again = await browser.newPage();
            await openGame(again, game);
            assert.equal(await again.evaluate(() => navigator.serviceWorker.controller !== null), true);
            assert.equal(await gameOn(again).command('wait 8'), 'ok');
            assert.deepEqual(screenNames(await gameOn(again).dump()), ['Main_Screen']);
        } finally {
            await chromium.close();
            await server.stop();
        }
    } finally {
        await rm(root, { recursive: true, force: true });
    }
});
