// Every activity played with the fingers a tablet has: the demo's whole visit (home, the carousel,
// the spa's mask rubbed on and washed, eight makeup choices, five dress-up choices, the settings
// panel, back by the back key and by the panel's button) with real touch events on the canvas
// (Chromium's touch emulation; in Firefox the touch actions of WebDriver BiDi) and a real Escape
// key, and the same visit played by the desktop runner from the script: at every moment the demo
// takes a picture, both show the same screen and the same chosen items, in either browser.
//
// LUMI_RUNNER and LUMI_NATIVE_ASSETS as for parity.test.mjs.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test, before, after } from 'node:test';
import {
    allPackagesIn, browserNames, findNode, launchBrowser, openGame, repo, requireSite, screenNames, seconds, startServer,
} from './helpers.mjs';

const runner = process.env.LUMI_RUNNER || path.join(repo, 'build', 'release', 'platform', 'lumirelle');
const nativeAssets = process.env.LUMI_NATIVE_ASSETS || path.join(repo, 'build', 'release', 'resources');
const step = 1 / 60;

let server;
let folder;

before(async () => {
    await requireSite();
    folder = await mkdtemp(path.join(os.tmpdir(), 'lumirelle-activities-'));
    server = await startServer();
});

after(async () => {
    await server?.stop();
    if (folder) {
        await rm(folder, { recursive: true, force: true });
    }
});

/** The demo's lines, each shot a checkpoint ("look"), then the panel's home button back to the carousel. */
async function visit() {
    const text = await readFile(path.join(repo, 'scripts', 'demo.script'), 'utf8');
    const lines = text.split('\n').map((line) => line.replace(/#.*/, '').trim())
        .filter((line) => line && line !== 'quit')
        .map((line) => (line.startsWith('shot ') ? 'look' : line));
    // The settings panel is open: its second button leaves the activity for the carousel.
    return [...lines, 'tap 172 962', 'wait 3', 'look'];
}

/** What a checkpoint holds: the screens, the chosen items, and how far the spa's mask is on. */
function stateOf(dump) {
    const mask = findNode(dump.scene, 'faceMask');
    return { screens: screenNames(dump), items: dump.game.items, maskOn: mask ? mask.opacity > 0 : null };
}

async function nativeVisit(lines) {
    const child = spawn(runner, ['--headless', '--seed', '1', '--data-dir', path.join(folder, 'native'),
        '--assets', nativeAssets, '--script', '-'], { stdio: ['pipe', 'pipe', 'ignore'] });
    let output = '';
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (chunk) => { output += chunk; });
    child.stdin.end([...lines.map((line) => (line === 'look' ? 'dump -' : line)), 'quit', ''].join('\n'));
    const timer = setTimeout(() => child.kill('SIGKILL'), 120 * seconds);
    const [code] = await once(child, 'exit');
    clearTimeout(timer);
    assert.equal(code, 0, 'the desktop runner played the visit to its end');
    return output.split('\n').filter((line) => line.startsWith('{')).map((line) => stateOf(JSON.parse(line)));
}

/** The same visit on the page: every finger and key a real browser event, the waits the script's. */
async function pageVisit(browser, lines) {
    const page = await browser.newPage();
    // Every finger put down reaches the page as a touch, not as a mouse standing in for one.
    await page.evaluateOnNewDocument(() => {
        window.touchesStarted = 0;
        window.addEventListener('touchstart', () => ++window.touchesStarted, { capture: true });
    });
    const { command, dump } = await openGame(page, server.url);
    // Real touches at the script's moments: none may land while a package is still coming.
    await allPackagesIn(page);
    let fingers = 0;
    // Design points to CSS pixels: the 3:4 picture fills the 768 x 1024 page, y turned over.
    const at = (x, y) => [Number(x), 1024 - Number(y)];
    // A touch reaches the game on the next step: one step's wait delivers it.
    const oneStep = async () => assert.equal(await command(`wait ${step}`), 'ok');
    const states = [];
    for (const line of lines) {
        const [verb, ...words] = line.split(/\s+/);
        if (verb === 'look') {
            states.push(stateOf(await dump()));
        } else if (verb === 'tap') {
            await page.touchscreen.touchStart(...at(words[0], words[1]));
            ++fingers;
            await oneStep();
            await page.touchscreen.touchEnd();
            await oneStep();
        } else if (verb === 'down') {
            await page.touchscreen.touchStart(...at(words[0], words[1]));
            ++fingers;
            await oneStep();
        } else if (verb === 'move') {
            await page.touchscreen.touchMove(...at(words[0], words[1]));
            await oneStep();
        } else if (verb === 'up') {
            await page.touchscreen.touchEnd();
            await oneStep();
        } else if (verb === 'drag') {
            const [x1, y1, x2, y2, duration] = words.map(Number);
            // A finger moved every fourth step: as a real finger's events come, not one a frame.
            const moves = Math.max(1, Math.round(duration * 15));
            await page.touchscreen.touchStart(...at(x1, y1));
            ++fingers;
            await oneStep();
            for (let i = 1; i <= moves; ++i) {
                await page.touchscreen.touchMove(...at(x1 + ((x2 - x1) * i) / moves, y1 + ((y2 - y1) * i) / moves));
                assert.equal(await command(`wait ${4 * step}`), 'ok');
            }
            await page.touchscreen.touchEnd();
            await oneStep();
        } else if (line === 'key back') {
            await page.keyboard.press('Escape');
            await oneStep();
        } else {
            assert.equal(await command(line), 'ok', line);
        }
    }
    assert.ok(fingers > 20, `the visit puts a finger down often: ${fingers}`);
    assert.equal(await page.evaluate(() => window.touchesStarted), fingers, 'every finger came as a touch event');
    await page.close();
    return states;
}

/** The desktop's visit, played once and held to what the demo shows; each browser is held to it. */
let nativeStates = null;
async function nativeOnce(lines) {
    if (nativeStates === null) {
        const native = await nativeVisit(lines);
        assert.equal(native.length, 8, 'the demo looks seven times, and once more back on the carousel');
        assert.deepEqual(native.map((state) => state.screens), [['SplashScreen'], ['Main_Screen'], ['Level_Screen'],
            ['spa_View'], ['Makup_up'], ['Dress_up'], ['Dress_up'], ['Level_Screen']]);
        assert.equal(native[3].maskOn, true, 'the spa\'s mask is on the face at its look');
        // Makeup and dress-up changed what the girl wears.
        assert.notDeepEqual(native[4].items, native[3].items);
        assert.notDeepEqual(native[5].items, native[4].items);
        nativeStates = native;
    }
    return nativeStates;
}

for (const name of browserNames) {
    test(`every activity plays with real touches and keys as the desktop plays the same visit from its script (${name})`, async () => {
        const lines = await visit();
        const native = await nativeOnce(lines);
        const launched = await launchBrowser({ browser: name });
        try {
            const web = await pageVisit(launched.browser, lines);
            assert.equal(web.length, native.length, 'the page looked as often as the desktop');
            web.forEach((state, i) => assert.deepEqual(state, native[i], `look ${i + 1}: ${JSON.stringify(state.screens)}`));
        } finally {
            await launched.close();
        }
    });
}
