// A new build reaching a page that stays open: the server's copy of the site is given a new
// service worker while the child plays in the spa. The new build is fetched and waits; the page
// keeps playing the old one through the spa and the carousel, and switches over (the storage
// settled, the page reloaded from the new build's cache) once the child is back on the home
// screen. And storage persistence: asked once the child has gone past the home screen, not before.
import assert from 'node:assert/strict';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test, before, after } from 'node:test';
import { gameOn, launchChromium, openGame, requireSite, screenNames, seconds, site, startServer } from './helpers.mjs';

let folder;
let copy;
let server;
let chromium;

before(async () => {
    await requireSite();
    folder = await mkdtemp(path.join(os.tmpdir(), 'lumirelle-update-'));
    copy = path.join(folder, 'site');
    await cp(site, copy, { recursive: true });
    server = await startServer({ root: copy });
    chromium = await launchChromium();
});

after(async () => {
    await chromium?.close();
    await server?.stop();
    if (folder) {
        await rm(folder, { recursive: true, force: true });
    }
});

const cacheNames = (page) => page.evaluate(() => caches.keys());

/** Plays `lines` and asserts the screen the game ends on. */
async function playTo(game, lines, screen) {
    for (const line of lines) {
        assert.equal(await game.command(line), 'ok', line);
    }
    assert.deepEqual(screenNames(await game.dump()), [screen], `after ${lines.join(', ')}`);
}

test('a new build waits through the spa and the carousel and takes over on the home screen', async () => {
    const page = await chromium.browser.newPage();
    await page.evaluateOnNewDocument(() => {
        // Counted across the reload: sessionStorage stays with the tab.
        const asked = Number(sessionStorage.getItem('persistAsked') || 0);
        sessionStorage.setItem('persistAsked', String(asked));
        if (navigator.storage && navigator.storage.persist) {
            const real = navigator.storage.persist.bind(navigator.storage);
            navigator.storage.persist = () => {
                sessionStorage.setItem('persistAsked', String(Number(sessionStorage.getItem('persistAsked')) + 1));
                return real();
            };
        }
    });
    let game = await openGame(page, server.url);
    assert.equal(await page.evaluate(() => window.lumirelleOffline), true, 'the first build plays offline');
    const [oldCache] = await cacheNames(page);
    assert.match(oldCache, /^lumirelle-[0-9a-f]{16}$/);

    await playTo(game, ['wait 8'], 'Main_Screen');
    assert.equal(await page.evaluate(() => window.lumirelleStorage.persistence), null, 'not asked on the home screen');
    await playTo(game, ['tap 385 100', 'wait 4.1'], 'Level_Screen');
    await page.waitForFunction(() => ['granted', 'refused'].includes(window.lumirelleStorage.persistence),
        { timeout: 30 * seconds, polling: 50 });
    await playTo(game, ['tap 384 512', 'wait 1.2'], 'spa_View');

    // The new build on the server: a worker of other bytes, whose cache has another name.
    const worker = path.join(copy, 'sw.js');
    const newCache = 'lumirelle-00000000000000aa';
    await writeFile(worker, (await readFile(worker, 'utf8')).replace(oldCache, newCache));
    await page.evaluate(() => {
        window.oldBuildsPage = true;
        return window.lumirelleUpdate.check();
    });
    await page.waitForFunction(() => window.lumirelleUpdate.waiting, { timeout: 60 * seconds, polling: 50 });
    assert.deepEqual((await cacheNames(page)).sort(), [oldCache, newCache].sort(), 'the new build is fetched beside the old');

    // Mid-activity nothing switches: the spa plays on, then the carousel.
    await playTo(game, ['drag 226 138 371 700 2.5', 'wait 3'], 'spa_View');
    await playTo(game, ['key back', 'wait 0.8', 'tap 384 450', 'wait 2.2'], 'Level_Screen');
    assert.deepEqual(await page.evaluate(() => [window.oldBuildsPage, window.lumirelleUpdate.switching]), [true, false]);

    // Home: the page reloads from the new build.
    const reloaded = page.waitForNavigation({ timeout: 120 * seconds });
    assert.equal(await game.command('key back'), 'ok');
    await game.command('wait 3').catch(() => 'the page went during the wait');
    await reloaded;
    await page.waitForFunction(() => window.lumirelle !== undefined, { timeout: 180 * seconds, polling: 100 });
    game = gameOn(page);
    assert.equal(await page.evaluate(() => window.oldBuildsPage), undefined, 'a page of the new build');
    assert.deepEqual(await cacheNames(page), [newCache], 'the old build\'s cache is gone');
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller.scriptURL.endsWith('/sw.js')), true);
    await playTo(game, ['wait 8'], 'Main_Screen');
    assert.equal(await page.evaluate(() => sessionStorage.getItem('persistAsked')), '1', 'persistence asked once');
    await page.close();
});
