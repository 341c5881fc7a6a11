// The page's start: where the browser keeps sound off until a gesture (most phones and tablets),
// a start card (the game's art and its play button, no words) waits in front of a game that has
// not started its clock, and a tap anywhere on it starts the sound and the game together, so the
// child hears the splash's music from its first note; where sound may play at once, no card
// stands in the way; in Chromium and in Firefox, which tells the two apart in another way (its
// audio contexts all start suspended).
import assert from 'node:assert/strict';
import { test, before, after } from 'node:test';
import { browserNames, launchBrowser, launchChromium, openGame, requireSite, seconds, startServer } from './helpers.mjs';

let server;

before(async () => {
    await requireSite();
    server = await startServer();
});

after(async () => {
    await server?.stop();
});

/** Resolves after `count` of the page's animation frames: time for a running loop to show. */
function animationFrames(page, count) {
    return page.evaluate((frames) => new Promise((resolve) => {
        let left = frames;
        const tick = () => (--left > 0 ? requestAnimationFrame(tick) : resolve());
        requestAnimationFrame(tick);
    }), count);
}

const pageState = (page) => page.evaluate(() => ({
    card: !document.getElementById('start').hidden,
    audio: window.Module.SDL2 && window.Module.SDL2.audioContext ? window.Module.SDL2.audioContext.state : 'none',
}));

const frameOf = async (command) => JSON.parse(await command('dump -')).frame;

// Headless Chromium lets every page play sound at once, whatever --autoplay-policy says, and so
// does Firefox driven by a test, whatever its autoplay settings; a phone's browser hands the page
// a suspended audio context until a gesture, and Firefox's policy then says 'disallowed' of it.
// The page is given one such.
async function suspendSoundUntilAGesture(page) {
    await page.evaluateOnNewDocument(() => {
        const Real = window.AudioContext;
        window.AudioContext = class extends Real {
            constructor(...options) {
                super(...options);
                this.suspend();
            }
        };
        window.webkitAudioContext = window.AudioContext;
        if (typeof navigator.getAutoplayPolicy === 'function') {
            const policy = navigator.getAutoplayPolicy.bind(navigator);
            navigator.getAutoplayPolicy = (what) => (what instanceof Real || what === 'audiocontext'
                ? 'disallowed' : policy(what));
        }
    });
}

for (const name of browserNames) {
    test(`a browser that wants a gesture for sound shows the start card, and its tap starts sound and game (${name})`, async () => {
        const launched = await launchBrowser({ browser: name });
        try {
            const page = await launched.browser.newPage();
            await suspendSoundUntilAGesture(page);
            const { command } = await openGame(page, server.url, { query: '' });
            assert.deepEqual(await pageState(page), { card: true, audio: 'suspended' });
            // The game's loop waits behind the card (commands wait with it): not one frame is drawn.
            await animationFrames(page, 30);
            assert.equal(await page.evaluate(() => window.lumirelle.timings.firstFrame), null);

            await page.touchscreen.tap(384, 512);
            await page.waitForFunction(() => window.Module.SDL2.audioContext.state === 'running',
                { timeout: 30 * seconds, polling: 50 });
            assert.equal((await pageState(page)).card, false);
            const first = await frameOf(command);
            await page.waitForFunction(async (from) => JSON.parse(await window.lumirelle.command('dump -')).frame > from + 30,
                { timeout: 60 * seconds, polling: 100 }, first);
            await page.close();
        } finally {
            await launched.close();
        }
    });

    test(`a browser that lets sound play at once starts the game with no card (${name})`, async () => {
        const launched = await launchBrowser({ browser: name });
        try {
            const page = await launched.browser.newPage();
            const { command } = await openGame(page, server.url, { query: '' });
            // Before any command: behind a card a command would wait for the tap.
            assert.equal((await pageState(page)).card, false);
            const first = await frameOf(command);
            await page.waitForFunction(async (from) => JSON.parse(await window.lumirelle.command('dump -')).frame > from + 30,
                { timeout: 60 * seconds, polling: 100 }, first);
            assert.equal((await pageState(page)).audio, 'running', 'the sound plays with the game');
            await page.close();
        } finally {
            await launched.close();
        }
    });
}

/** What the start card shows: its words, its picture's size and how many colours it holds. */
const cardPicture = (page) => page.evaluate(() => {
    const card = document.getElementById('start');
    const art = document.getElementById('start-art');
    const pixels = art.getContext('2d').getImageData(0, 0, art.width, art.height).data;
    const colours = new Set();
    let bare = 0;
    for (let i = 0; i < pixels.length; i += 4 * 97) {
        colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
        bare += pixels[i + 3] < 255 ? 1 : 0;
    }
    return { words: card.textContent.trim(), size: [art.width, art.height], colours: colours.size, bare };
});

// Where a finger lands on the card (CSS pixels of the tablet's 768 x 1024): anywhere plays.
const taps = [
    { where: 'the play button in the middle', x: 384, y: 512 },
    { where: 'the top left corner', x: 12, y: 12 },
    { where: 'the title at the top', x: 384, y: 120 },
    { where: 'the bottom right corner', x: 756, y: 1012 },
];

for (const { where, x, y } of taps) {
    test(`the start card is the game's art with no words, and a tap on ${where} plays`, async () => {
        const chromium = await launchChromium();
        try {
            const page = await chromium.browser.newPage();
            await suspendSoundUntilAGesture(page);
            await openGame(page, server.url, { query: '' });
            assert.equal((await pageState(page)).card, true);
            await page.waitForFunction(() => document.getElementById('start-art').width > 300,
                { timeout: 30 * seconds, polling: 50 });
            // Drawn once its pictures are decoded: wait for the play button in the middle.
            await page.waitForFunction(() => {
                const art = document.getElementById('start-art');
                const [r, g, b] = art.getContext('2d').getImageData(art.width / 2, art.height / 2, 1, 1).data;
                return r + g + b > 0;
            }, { timeout: 30 * seconds, polling: 50 });
            const picture = await cardPicture(page);
            assert.equal(picture.words, '', 'no words to read');
            assert.deepEqual(picture.size, [1536, 2048], 'the card at the device\'s pixels');
            assert.ok(picture.colours > 200, `the game's art, not a flat card (${picture.colours} colours)`);
            assert.equal(picture.bare, 0, 'the art covers the whole card, corners and all');
            await page.touchscreen.tap(x, y);
            await page.waitForFunction(() => window.Module.SDL2.audioContext.state === 'running',
                { timeout: 30 * seconds, polling: 50 });
            assert.equal((await pageState(page)).card, false);
            await page.waitForFunction(() => window.lumirelle.timings.firstFrame !== null,
                { timeout: 30 * seconds, polling: 50 });
            await page.close();
        } finally {
            await chromium.close();
        }
    });
}
