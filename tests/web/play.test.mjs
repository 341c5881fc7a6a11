// The browser build played in headless Chromium: the page loads, the game reaches its home screen
// on the fixed clock, a tap on Play reaches the carousel, and the page shows a picture.
//
//   cd tests/web && npm ci --prefer-offline && node --test
//
// LUMI_WEB_SITE names the site folder (default build/web/site, what scripts/web.sh builds);
// LUMI_WEB_SHOTS, a folder to keep the page's screenshot in. Every wait is for the awaited event
// itself (a line from the server, window.lumirelle, a command's answer), each bounded by a
// generous wall-clock limit.
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test, before, after } from 'node:test';
import { allPackagesIn, findNode, launchChromium, openGame, requireSite, screenNames, seconds, startServer } from './helpers.mjs';

let server;
let chromium;
let browser;
let baseUrl;

before(async () => {
    await requireSite();
    server = await startServer();
    baseUrl = server.url;
    chromium = await launchChromium();
    browser = chromium.browser;
});

after(async () => {
    if (chromium) {
        await chromium.close();
    }
    if (server) {
        await server.stop();
    }
});

test('the page plays to the home screen, Play reaches the carousel, and the page shows it', async () => {
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(String(error)));
    page.on('console', (message) => {
        if (message.type() === 'error') {
            problems.push(message.text());
        }
    });
    const loadStarted = Date.now();
    const { command, dump } = await openGame(page, baseUrl);

    // The splash, then the home screen once everything has slid in.
    assert.equal(await command('wait 8'), 'ok');
    const home = await dump();
    assert.equal(home.frame, 480, 'eight seconds are 480 steps of 1/60 s');
    assert.deepEqual(screenNames(home), ['Main_Screen']);
    const play = findNode(home.scene, 'playButton');
    assert.ok(play, 'the home screen has its Play button');
    const [x, y, width, height] = play.box;

    // Play: 0.8 s, a 1 s fade, then the cards come in.
    assert.equal(await command(`tap ${x + width / 2} ${y + height / 2}`), 'ok');
    assert.equal(await command('wait 4.1'), 'ok');
    const carousel = await dump();
    assert.deepEqual(screenNames(carousel), ['Level_Screen']);
    assert.equal(carousel.transition, null);

    // The canvas is at the device's pixels: 768 x 1024 CSS pixels at 2 device pixels each.
    const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    assert.deepEqual(canvas, [1536, 2048]);

    // A shot is written into the page's virtual file system, as a PNG at the canvas's pixels.
    assert.equal(await command('shot /data/carousel.png'), 'ok');
    const header = await page.evaluate(() => Array.from(window.lumirelle.readFile('/data/carousel.png').slice(0, 24)));
    assert.deepEqual(header.slice(0, 8), [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    const size = Buffer.from(header.slice(16, 24));
    assert.deepEqual([size.readUInt32BE(0), size.readUInt32BE(4)], [1536, 2048]);
    assert.match(await command('shot /no/such/folder/x.png'), /^error: cannot write .*does not exist/);

    // The page's own screenshot, read back through the browser's decoder: a drawn carousel has
    // many colours, a blank page (or the backdrop alone) one or two. Taken once nothing more is
    // coming, so no waiting ring is drawn over the cards.
    await allPackagesIn(page);
    const shot = await page.screenshot({ encoding: 'base64' });
    if (process.env.LUMI_WEB_SHOTS) {
        await writeFile(path.join(process.env.LUMI_WEB_SHOTS, 'carousel.png'), Buffer.from(shot, 'base64'));
    }
    const { colours, samples, unlike } = await page.evaluate(async (png) => {
        const pixelsOf = async (source) => {
            const image = new Image();
            image.src = source;
            await image.decode();
            const board = new OffscreenCanvas(image.width, image.height);
            const context = board.getContext('2d');
            context.drawImage(image, 0, 0);
            return context.getImageData(0, 0, image.width, image.height).data;
        };
        const page = await pixelsOf(`data:image/png;base64,${png}`);
        const game = await pixelsOf(URL.createObjectURL(new Blob([window.lumirelle.readFile('/data/carousel.png')])));
        const seen = new Set();
        let count = 0;
        let differing = 0;
        for (let i = 0; i < page.length && i < game.length; i += 4 * 97) {
            seen.add((page[i] << 16) | (page[i + 1] << 8) | page[i + 2]);
            ++count;
            if (Math.abs(page[i] - game[i]) > 2 || Math.abs(page[i + 1] - game[i + 1]) > 2 ||
                Math.abs(page[i + 2] - game[i + 2]) > 2) {
                ++differing;
            }
        }
        return { colours: seen.size, samples: count, unlike: differing };
    }, shot);
    assert.ok(colours > 200, `the screenshot has ${colours} colours`);
    // What the page shows is the game's own frame, colours and all (the shot is read back from
    // the compositor in R, G, B, A; the canvas got it through SDL's window image).
    assert.equal(samples, 32431, 'both pictures are 1536 x 2048 (every 97th of their 3,145,728 pixels)');
    assert.ok(unlike <= samples / 1000, `${unlike} of ${samples} pixels differ between the page and the shot`);
    const timings = await page.evaluate(() => window.lumirelle.timings);
    console.log(`page load to window.lumirelle ${Math.round(timings.ready - timings.start)} ms, to first frame ` +
        `${timings.firstFrame === null ? 'none' : Math.round(timings.firstFrame - timings.start) + ' ms'} ` +
        `(wall ${Date.now() - loadStarted} ms for the whole test page)`);
    assert.deepEqual(problems, []);
    await page.close();
});

test('a finger on the canvas is a touch where the game shows it', async () => {
    const page = await browser.newPage();
    const { command } = await openGame(page, baseUrl);
    assert.equal(await command('wait 8'), 'ok');
    const play = findNode(JSON.parse(await command('dump -')).scene, 'playButton');
    const [x, y, width, height] = play.box;
    // The 3:4 picture fills a 768 x 1024 page: a design point is a CSS pixel, with y turned over.
    await page.touchscreen.tap(x + width / 2, 1024 - (y + height / 2));
    // The touch reaches the game on the next step, which the next command runs.
    assert.equal(await command('wait 4.1'), 'ok');
    assert.deepEqual(screenNames(JSON.parse(await command('dump -'))), ['Level_Screen']);
    await page.close();
});

test('a page hidden behind another tab sends the game to the background and back', async () => {
    const page = await browser.newPage();
    const { command } = await openGame(page, baseUrl);
    assert.equal(await command('wait 8'), 'ok');
    await command('dump -'); // the log from here on
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: 60 * seconds, polling: 100 });
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'visible', { timeout: 60 * seconds, polling: 100 });
    const log = JSON.parse(await command('dump -')).log.join('\n');
    assert.match(log, /lifecycle: entered background[^]*lifecycle: will enter foreground/);
    await other.close();
    await page.close();
});
