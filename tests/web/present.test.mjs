// What the page shows after its window changes shape: the canvas follows the page at the device's
// pixels, the 3:4 picture stays letterboxed in the middle of it, every pixel of the bars around it
// is the backdrop's #f2dcf8, and the picture itself is the game's frame (the compositor's own
// shot of the same moment, within 2 levels a channel as the page's screenshot is read back).
//
// And what the page puts on the canvas while the game plays: only the rectangles a frame changed,
// so after every stretch of animation the canvas's own pixels (read back from its context, where
// an opaque frame goes in and out unchanged) are the game's shot of that step, pixel for pixel; a
// rectangle left out, put at the wrong place or put on a canvas that was cleared meanwhile leaves
// old pixels there.
//
// LUMI_WEB_SITE as for the other browser tests; LUMI_WEB_SHOTS, a folder to keep the screenshots
// (and the canvas, the shot and their difference when they differ) in.
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test, before, after } from 'node:test';
import { launchChromium, openGame, requireSite, startServer, tablet } from './helpers.mjs';
import { readPng, writePng } from './png.mjs';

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

/** The game's own shot of the frame it is on, written into the page's files and decoded. */
async function gameShot(page, command, name) {
    assert.equal(await command(`shot /data/${name}.png`), 'ok');
    return readPng(Buffer.from(await page.evaluate((file) => {
        const bytes = window.lumirelle.readFile(file);
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) {
            text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        }
        return btoa(text);
    }, `/data/${name}.png`), 'base64'));
}

/** The page's screenshot and the game's shot of the same frame, both decoded. */
async function bothPictures(page, command, name) {
    const shot = await gameShot(page, command, name);
    const screenshot = await page.screenshot();
    if (process.env.LUMI_WEB_SHOTS) {
        await writeFile(path.join(process.env.LUMI_WEB_SHOTS, `present-${name}.png`), screenshot);
    }
    return { shot, screen: readPng(screenshot) };
}

// Each window in CSS pixels at 2 device pixels, with where the picture must be in device pixels.
const windows = [
    { name: 'wide', width: 1000, height: 1024, picture: { x: 232, y: 0, width: 1536, height: 2048 } },
    { name: 'tall', width: 768, height: 1300, picture: { x: 0, y: 276, width: 1536, height: 2048 } },
    // Smaller: the frame is drawn at fewer pixels a point, and put in the new place.
    { name: 'narrow', width: 600, height: 1024, picture: { x: 0, y: 224, width: 1200, height: 1600 } },
    { name: 'wide again', width: 1100, height: 900, picture: { x: 425, y: 0, width: 1350, height: 1800 } },
    { name: 'tablet', width: 768, height: 1024, picture: { x: 0, y: 0, width: 1536, height: 2048 } },
];

test('after each change of the window the picture is letterboxed in the backdrop, and is the game\'s frame', async () => {
    const page = await chromium.browser.newPage();
    const { command } = await openGame(page, server.url);
    assert.equal(await command('wait 8'), 'ok');
    for (const window of windows) {
        await page.setViewport({ ...tablet, width: window.width, height: window.height });
        // Half a second of game time: the canvas takes its new size on the next frame, and the
        // pictures are read again at the new density after 0.3 s.
        assert.equal(await command('wait 0.5'), 'ok');
        const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
        assert.deepEqual(canvas, [window.width * 2, window.height * 2], `${window.name}: the canvas is at the device's pixels`);
        const { shot, screen } = await bothPictures(page, command, window.name.replace(' ', '-'));
        const { x, y, width, height } = window.picture;
        assert.deepEqual([shot.width, shot.height], [width, height], `${window.name}: the frame is drawn at the picture's pixels`);
        assert.deepEqual([screen.width, screen.height], canvas);

        let barPixels = 0;
        let notBackdrop = 0;
        let picturePixels = 0;
        let unlike = 0;
        for (let at = 0; at < screen.width * screen.height; at += 7) {
            const px = at % screen.width;
            const py = Math.floor(at / screen.width);
            const i = at * 4;
            const inside = px >= x && px < x + width && py >= y && py < y + height;
            if (!inside) {
                ++barPixels;
                if (screen.rgba[i] !== 0xf2 || screen.rgba[i + 1] !== 0xdc || screen.rgba[i + 2] !== 0xf8) {
                    ++notBackdrop;
                }
                continue;
            }
            ++picturePixels;
            const j = ((py - y) * shot.width + (px - x)) * 4;
            if (Math.abs(screen.rgba[i] - shot.rgba[j]) > 2 || Math.abs(screen.rgba[i + 1] - shot.rgba[j + 1]) > 2 ||
                Math.abs(screen.rgba[i + 2] - shot.rgba[j + 2]) > 2) {
                ++unlike;
            }
        }
        const bars = canvas[0] * canvas[1] - width * height;
        assert.ok(bars === 0 || barPixels > bars / 8, `${window.name}: ${barPixels} pixels of the bars looked at`);
        assert.equal(notBackdrop, 0, `${window.name}: ${notBackdrop} of ${barPixels} pixels of the bars are not the backdrop`);
        assert.ok(picturePixels > width * height / 8);
        assert.ok(unlike <= picturePixels / 1000,
            `${window.name}: ${unlike} of ${picturePixels} pixels of the picture differ from the game's frame`);
    }
    await page.close();
});

/** The canvas's own pixels, { width, height, rgba }, read back from its 2D context. */
async function canvasPixels(page) {
    const { width, height, base64 } = await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) {
            text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        }
        return { width: canvas.width, height: canvas.height, base64: btoa(text) };
    });
    return { width, height, rgba: Buffer.from(base64, 'base64') };
}

/**
 * Put into the page before its scripts: counts the whole and the partial putImageData calls and
 * the pixels they put, so a stretch can tell how much went onto the canvas.
 */
function countPuts() {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    const puts = { whole: 0, partial: 0, pixels: 0 };
    window.lumirellePuts = puts;
    CanvasRenderingContext2D.prototype.putImageData = function counted(...args) {
        if (args.length >= 7) {
            ++puts.partial;
            puts.pixels += Math.max(0, args[5]) * Math.max(0, args[6]);
        } else {
            ++puts.whole;
            puts.pixels += args[0].width * args[0].height;
        }
        return put.apply(this, args);
    };
}

// The visit, stretch by stretch (the demo's taps and strokes): after each, the canvas must hold
// the game's frame. `step` marks the stretches of a single step at rest, whose one present must
// put only part of the picture; `disturb` is done in the page before the stretch.
const stretches = [
    { name: 'home', lines: ['wait 8'] },
    { name: 'home a second on', lines: ['wait 1'] },
    { name: 'home one step on', lines: ['wait 0.0167'], step: true },
    { name: 'carousel', lines: ['tap 385 100', 'wait 4.1'] },
    { name: 'spa', lines: ['tap 384 512', 'wait 1.2'] },
    { name: 'spa mid-stroke', lines: ['drag 226 138 371 700 2.5', 'down 226 138', 'move 300 400'] },
    { name: 'spa stroke held', lines: ['move 301 400', 'move 300 400'] },
    { name: 'spa after the stroke', lines: ['up 300 400', 'wait 2'] },
    { name: 'spa one step on', lines: ['wait 0.0167'], step: true },
    // SDL sets the canvas's size on every resize event of the window, which clears it, and the
    // host gives it back the same size in the next frame: the frame must go on whole again.
    {
        name: 'spa after a resize event that kept the size',
        disturb: () => window.dispatchEvent(new Event('resize')),
        lines: ['wait 0.0167'],
    },
    {
        name: 'spa after the canvas was cleared',
        disturb: () => {
            // As any script of the page may: a canvas given its own width back is cleared.
            const canvas = document.getElementById('canvas');
            canvas.width = canvas.width;
        },
        lines: ['wait 0.0167'],
    },
];

// The tablet's window, the picture filling the canvas, and a wider one with the picture between
// bars (in device pixels).
const layouts = [
    { name: 'tablet', width: 768, height: 1024, picture: { x: 0, y: 0, width: 1536, height: 2048 } },
    { name: 'wide', width: 1000, height: 1024, picture: { x: 232, y: 0, width: 1536, height: 2048 } },
];

for (const layout of layouts) {
    test(`while the game plays in the ${layout.name} window the canvas is given only what changed, and always ` +
        'holds the game\'s frame', async () => {
        const page = await chromium.browser.newPage();
        await page.evaluateOnNewDocument(countPuts);
        const { command } = await openGame(page, server.url,
            { viewport: { ...tablet, width: layout.width, height: layout.height } });
        const { x, y, width, height } = layout.picture;
        for (const stretch of stretches) {
            const what = `${layout.name}, ${stretch.name}`;
            // Counted from before the disturbance: the page's next frame may come before the next line.
            await page.evaluate(() => Object.assign(window.lumirellePuts, { whole: 0, partial: 0, pixels: 0 }));
            if (stretch.disturb) {
                await page.evaluate(stretch.disturb);
            }
            for (const line of stretch.lines) {
                assert.equal(await command(line), 'ok', `${what}: ${line}`);
            }
            const puts = await page.evaluate(() => ({ ...window.lumirellePuts }));
            const shot = await gameShot(page, command, 'canvas');
            const canvas = await canvasPixels(page);
            assert.deepEqual([canvas.width, canvas.height], [layout.width * 2, layout.height * 2],
                `${what}: the canvas is at the device's pixels`);
            assert.deepEqual([shot.width, shot.height], [width, height], `${what}: the frame is the picture's size`);
            let differing = 0;
            let box = null;
            let notBackdrop = 0;
            const difference = Buffer.alloc(canvas.rgba.length);
            for (let at = 0; at < canvas.width * canvas.height; ++at) {
                const px = at % canvas.width;
                const py = Math.floor(at / canvas.width);
                const i = at * 4;
                const inside = px >= x && px < x + width && py >= y && py < y + height;
                let same;
                if (inside) {
                    same = shot.rgba.readUInt32BE(((py - y) * width + (px - x)) * 4) === canvas.rgba.readUInt32BE(i);
                    if (!same) {
                        ++differing;
                        box = box ? [Math.min(box[0], px), Math.min(box[1], py), Math.max(box[2], px), Math.max(box[3], py)]
                            : [px, py, px, py];
                    }
                } else {
                    same = canvas.rgba.readUInt32BE(i) === 0xf2dcf8ff;
                    if (!same) {
                        ++notBackdrop;
                    }
                }
                difference[i] = same ? canvas.rgba[i] >> 2 : 255;
                difference[i + 1] = same ? canvas.rgba[i + 1] >> 2 : 0;
                difference[i + 2] = same ? canvas.rgba[i + 2] >> 2 : 0;
                difference[i + 3] = 255;
            }
            const keep = process.env.LUMI_WEB_SHOTS || (differing + notBackdrop > 0 ? os.tmpdir() : '');
            const name = `present-canvas-${what.replace(/[^a-z0-9]+/g, '-')}`;
            if (keep) {
                await writeFile(path.join(keep, `${name}.png`), writePng(canvas.width, canvas.height, canvas.rgba));
                await writeFile(path.join(keep, `${name}-shot.png`), writePng(shot.width, shot.height, shot.rgba));
                await writeFile(path.join(keep, `${name}-difference.png`),
                    writePng(canvas.width, canvas.height, difference));
            }
            const where = `the difference is in ${path.join(keep, `${name}-difference.png`)}`;
            assert.equal(differing, 0, `${what}: ${differing} of ${width * height} pixels of the picture are not ` +
                `the game's frame, within ${box && box.join(' ')}; ${where}`);
            assert.equal(notBackdrop, 0, `${what}: ${notBackdrop} pixels of the bars are not the backdrop; ${where}`);
            if (stretch.step) {
                // The step's one present: a few moving things, not the picture again.
                assert.equal(puts.whole, 0, `${what}: no whole frame is put at rest`);
                assert.ok(puts.partial > 0, `${what}: the step's changes are put`);
                assert.ok(puts.pixels < width * height / 2,
                    `${what}: ${puts.pixels} pixels put of the ${width * height} of the picture`);
            }
            if (stretch.disturb) {
                assert.ok(puts.whole >= 1, `${what}: the whole frame went on the canvas again`);
            }
        }
        await page.close();
    });
}
