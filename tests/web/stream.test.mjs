// The first visit on a slow line, in headless Chromium's network emulation: the loading card's
// picture and the game's first frame come while the later packages are still on their way; a
// screen never comes before its pictures: on the home screen before the cards' package is in, a
// finger on Play and the script's tap both wait (the card over the canvas takes the finger), the
// tap goes on once the package has come, and the cards show with every picture (nothing missing
// in the log); each activity's package is in before the carousel can lead to it. The figures
// (times, bytes) are bench/web/measure-stream.mjs's; this holds only the order of things.
import assert from 'node:assert/strict';
import { test, before, after } from 'node:test';
import { launchChromium, openGame, requireSite, screenNames, seconds, startServer, tablet } from './helpers.mjs';

let server;
let chromium;

before(async () => {
    await requireSite();
    server = await startServer();
    chromium = await launchChromium();
});

after(async () => {
    await chromium?.close();
    await server?.stop();
});

/** A line of `megabits` a second each way with `latency` ms, or none (null). */
async function line(cdp, megabits, latency = 40) {
    await cdp.send('Network.emulateNetworkConditions', megabits === null
        ? { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 }
        : { offline: false, latency, downloadThroughput: megabits * 1e6 / 8, uploadThroughput: megabits * 1e6 / 8 });
}

test('on a slow line the picture comes first, and no screen comes before its pictures', async () => {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
        window.screensShown = {};
        window.addEventListener('lumirelle-screen', (event) => {
            window.screensShown[event.detail] ??= performance.now();
        });
    });
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    // Slow enough that the cards' package (1.5 MB) takes seconds after the game has started.
    await line(cdp, 1.5);
    const game = await openGame(page, server.url, { viewport: tablet });
    const packages = await page.evaluate(() => ({ first: window.lumirellePackages.first, names: window.lumirellePackages.names }));
    const later = packages.names.filter((name) => !packages.first.includes(name));
    const start = await page.evaluate(() => ({
        firstFrame: window.lumirelle.timings.firstFrame, arrived: { ...window.lumirellePackages.arrived },
        picture: performance.getEntriesByType('resource').find((entry) => entry.name.endsWith('/loading@2x.png'))?.toJSON(),
    }));
    assert.ok(start.picture, 'the loading card\'s picture was fetched');
    // A scripted page draws its first frame with its first command.
    assert.equal(await game.command('wait 0.1'), 'ok');
    const firstFrame = await page.evaluate(() => window.lumirelle.timings.firstFrame);
    assert.notEqual(firstFrame, null);
    for (const name of later) {
        assert.equal(start.arrived[name], undefined, `${name} is still coming when the game starts`);
    }

    // The home screen, the cards not in yet: a finger on Play is taken by the card over the canvas.
    assert.equal(await game.command('wait 8'), 'ok');
    assert.deepEqual(screenNames(await game.dump()), ['Main_Screen']);
    assert.equal(await page.evaluate(() => window.lumirellePackages.held), true, 'touches wait on the home screen');
    assert.equal(await page.evaluate(() => document.elementFromPoint(385, 924).id), 'getting-ready');
    await page.touchscreen.tap(385, 924);
    assert.equal(await game.command('wait 2'), 'ok');
    assert.deepEqual(screenNames(await game.dump()), ['Main_Screen'], 'the finger did not reach Play');
    // The script's tap waits for the package; the wait after it runs then.
    const tapped = game.command('tap 385 100');
    assert.equal(await tapped, 'ok');
    const afterTap = await page.evaluate(() => ({ ...window.lumirellePackages.arrived }));
    assert.ok(afterTap['lumirelle-carousel-2'] !== undefined, 'the tap went on only once the cards were in');
    assert.ok(start.picture.responseEnd < afterTap['lumirelle-carousel-2'] && firstFrame < afterTap['lumirelle-carousel-2'],
        `the picture (${start.picture.responseEnd} ms) and the first frame (${firstFrame} ms) came before the ` +
        `later packages (${afterTap['lumirelle-carousel-2']} ms)`);

    // The rest at full speed: the carousel leads to the activities once theirs are in.
    await line(cdp, null);
    assert.equal(await game.command('wait 4.1'), 'ok');
    assert.deepEqual(screenNames(await game.dump()), ['Level_Screen']);
    assert.equal(await game.command('tap 384 512'), 'ok');
    assert.equal(await game.command('wait 1.2'), 'ok');
    const spa = await game.dump();
    assert.deepEqual(screenNames(spa), ['spa_View']);
    const { arrived, shown } = await page.evaluate(() => ({ arrived: { ...window.lumirellePackages.arrived }, shown: window.screensShown }));
    assert.ok(arrived['lumirelle-carousel-2'] < shown.Level_Screen, 'the cards\' pictures before the cards');
    for (const name of ['lumirelle-spa-2', 'lumirelle-makeup-2', 'lumirelle-dressup-2']) {
        assert.ok(arrived[name] < shown.spa_View, `${name} before the carousel led anywhere`);
    }
    assert.deepEqual(spa.log.filter((entry) => /missing asset/.test(entry)), [], 'every picture was there when read');
    await page.evaluate(() => window.lumirellePackages.downloaded);
    await context.close();
});
