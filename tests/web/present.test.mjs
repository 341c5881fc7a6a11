// What the page shows after its window changes shape: the canvas follows the page at the device's
// pixels, the 3:4 picture stays letterboxed in the middle of it, the bars around it continue the
// scene's art (many colours, not the flat backdrop), and the picture itself is the game's frame
// (the compositor's own shot of the same moment, within 2 levels a channel as the page's
// screenshot is read back). On a phone held sideways a picture in the bar suggests turning it.
//
// And what the page puts on the canvas while the game plays: only the rectangles a frame changed,
// so after every stretch of animation the canvas's own pixels (read back from its context, where
// an opaque frame goes in and out unchanged) are the game's shot of that step, pixel for pixel; a
// rectangle left out, put at the wrong place or put on a canvas that was cleared meanwhile leaves
// old pixels there. The bars are drawn from the art when the screen or the canvas changes, never
// in a step at rest.
//
// LUMI_WEB_SITE as for the other browser tests; LUMI_WEB_SHOTS, a folder to keep the screenshots
// (and the canvas, the shot and their difference when they differ) in.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test, before, after } from 'node:test';
import { allPackagesIn, launchChromium, openGame, requireSite, startServer, tablet } from './helpers.mjs';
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

test('after each change of the window the picture sits between bars drawn from its art, and is the game\'s frame', async () => {
    const page = await chromium.browser.newPage();
    const { command } = await openGame(page, server.url);
    assert.equal(await command('wait 8'), 'ok');
    // The page's screenshots hold no waiting ring once nothing more is coming.
    await allPackagesIn(page);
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
        let backdrop = 0;
        const barColours = new Set();
        let picturePixels = 0;
        let unlike = 0;
        for (let at = 0; at < screen.width * screen.height; at += 7) {
            const px = at % screen.width;
            const py = Math.floor(at / screen.width);
            const i = at * 4;
            const inside = px >= x && px < x + width && py >= y && py < y + height;
            if (!inside) {
                ++barPixels;
                if (screen.rgba[i] === 0xf2 && screen.rgba[i + 1] === 0xdc && screen.rgba[i + 2] === 0xf8) {
                    ++backdrop;
                }
                barColours.add((screen.rgba[i] << 16) | (screen.rgba[i + 1] << 8) | screen.rgba[i + 2]);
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
        if (bars > 0) {
            assert.ok(barColours.size > 100, `${window.name}: the bars hold ${barColours.size} colours, not the art's`);
            assert.ok(backdrop < barPixels / 20, `${window.name}: ${backdrop} of ${barPixels} pixels of the bars are the flat backdrop`);
        }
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
        let lastBars = null;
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
            const barColours = new Set();
            const barBytes = [];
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
                    same = true;
                    barColours.add(canvas.rgba.readUInt32BE(i));
                    barBytes.push(canvas.rgba.readUInt32BE(i));
                }
                difference[i] = same ? canvas.rgba[i] >> 2 : 255;
                difference[i + 1] = same ? canvas.rgba[i + 1] >> 2 : 0;
                difference[i + 2] = same ? canvas.rgba[i + 2] >> 2 : 0;
                difference[i + 3] = 255;
            }
            const keep = process.env.LUMI_WEB_SHOTS || (differing > 0 ? os.tmpdir() : '');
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
            const bars = barBytes.length ? createHash('sha256').update(Uint32Array.from(barBytes)).digest('hex') : '';
            if (barBytes.length) {
                assert.ok(barColours.size > 100, `${what}: the bars hold ${barColours.size} colours, not the art's`);
            }
            if (stretch.step) {
                assert.equal(bars, lastBars, `${what}: the bars are not drawn again in a step at rest`);
            }
            lastBars = bars;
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

// Phones and a laptop, each held as a family holds it (CSS pixels, device pixels a CSS pixel):
// only where the upright picture is narrower than 40% of a touch screen's width does the
// turn-the-phone picture show, in the bar beside the picture, taking no touch.
const shapes = [
    { name: 'a landscape phone', width: 844, height: 390, scale: 3, touch: true, turn: true },
    { name: 'a portrait phone', width: 390, height: 844, scale: 3, touch: true, turn: false },
    { name: 'a tablet', width: 810, height: 1080, scale: 2, touch: true, turn: false },
    { name: 'a laptop', width: 1366, height: 768, scale: 1, touch: false, turn: false },
    { name: 'a wide desktop window', width: 2000, height: 800, scale: 1, touch: false, turn: false },
];

test('a landscape phone shows a picture suggesting to turn it, beside the game and nowhere else', async () => {
    for (const shape of shapes) {
        const page = await chromium.browser.newPage();
        const { command } = await openGame(page, server.url, { viewport: {
            width: shape.width, height: shape.height, deviceScaleFactor: shape.scale, hasTouch: shape.touch,
            isMobile: shape.touch } });
        assert.equal(await command('wait 8'), 'ok');
        // Nothing more coming: no waiting card over the canvas.
        await allPackagesIn(page);
        const turn = await page.evaluate(() => {
            const element = document.getElementById('turn');
            const picture = element.querySelector('img');
            const box = element.getBoundingClientRect();
            const shown = getComputedStyle(element).display !== 'none';
            return { shown, box: [box.left, box.top, box.width, box.height], loaded: picture.complete && picture.naturalWidth > 0,
                words: element.textContent.trim(), touches: getComputedStyle(element).pointerEvents };
        });
        assert.equal(turn.shown, shape.turn, `${shape.name}: the turn picture ${shape.turn ? 'shows' : 'stays away'}`);
        if (shape.turn) {
            assert.ok(turn.loaded, `${shape.name}: the picture is in`);
            assert.equal(turn.words, '', 'no words');
            assert.equal(turn.touches, 'none', 'it takes no touch');
            // The left bar: from the page's left edge to where the picture starts.
            const picture = shape.height * 3 / 4;
            assert.deepEqual(turn.box.map(Math.round), [0, 0, Math.round((shape.width - picture) / 2), shape.height]);
            // A tap on the picture there still reaches the game: the home screen's Play, just
            // right of it, is untouched, and the game takes a touch where it shows it.
            const hit = await page.evaluate(([x, y]) => document.elementFromPoint(x, y).id, [turn.box[2] / 2, shape.height / 2]);
            assert.equal(hit, 'canvas', 'a finger on the turn picture lands on the canvas');
        }
        await page.close();
    }
});
