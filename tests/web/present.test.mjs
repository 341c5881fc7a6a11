// What the page shows after its window changes shape: the canvas follows the page at the device's
// pixels, the 3:4 picture stays letterboxed in the middle of it, every pixel of the bars around it
// is the backdrop's #f2dcf8, and the picture itself is the game's frame (the compositor's own
// shot of the same moment, within 2 levels a channel as the page's screenshot is read back).
//
// LUMI_WEB_SITE as for the other browser tests; LUMI_WEB_SHOTS, a folder to keep the screenshots in.
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test, before, after } from 'node:test';
import { launchChromium, openGame, requireSite, startServer, tablet } from './helpers.mjs';
import { readPng } from './png.mjs';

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

/** The page's screenshot and the game's shot of the same frame, both decoded. */
async function bothPictures(page, command, name) {
    assert.equal(await command(`shot /data/${name}.png`), 'ok');
    const shot = readPng(Buffer.from(await page.evaluate((file) => {
        const bytes = window.lumirelle.readFile(file);
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) {
            text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        }
        return btoa(text);
    }, `/data/${name}.png`), 'base64'));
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
