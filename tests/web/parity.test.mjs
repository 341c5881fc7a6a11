// The browser draws the game exactly as the desktop does: the home screen after 8 s of game time,
// drawn by the page at 2 device pixels a CSS pixel, is the same picture, pixel for pixel, as the
// desktop runner's headless shot at density 2 with the same seed on the same step (the compositor
// is integer arithmetic on every platform), in Chromium and in Firefox. When they differ, the
// difference is kept as a picture.
//
// LUMI_RUNNER names the desktop runner (default build/release/platform/lumirelle) and
// LUMI_NATIVE_ASSETS its pictures (default build/release/resources: what the test command packages
// into the page); LUMI_WEB_SHOTS, a folder to keep both shots and their difference in.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtemp, readFile, rm, stat, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test, before, after } from 'node:test';
import { browserNames, launchBrowser, openGame, repo, requireSite, seconds, startServer } from './helpers.mjs';
import { readPng, writePng } from './png.mjs';

const runner = process.env.LUMI_RUNNER || path.join(repo, 'build', 'release', 'platform', 'lumirelle');
const nativeAssets = process.env.LUMI_NATIVE_ASSETS || path.join(repo, 'build', 'release', 'resources');

let server;
let folder;

before(async () => {
    await requireSite();
    await stat(runner).catch(() => {
        throw new Error(`no desktop runner at ${runner}: build the lumirelle target (or set LUMI_RUNNER)`);
    });
    folder = await mkdtemp(path.join(os.tmpdir(), 'lumirelle-parity-'));
    server = await startServer();
});

after(async () => {
    await server?.stop();
    if (folder) {
        await rm(folder, { recursive: true, force: true });
    }
});

/** The desktop runner's headless shot after `script`'s lines, as PNG bytes. */
async function nativeShot(lines, density) {
    const shot = path.join(folder, 'native.png');
    const child = spawn(runner, ['--headless', '--density', String(density), '--seed', '1', '--data-dir',
        path.join(folder, 'native-data'), '--assets', nativeAssets, '--script', '-'], { stdio: ['pipe', 'pipe', 'pipe'] });
    let errors = '';
    child.stderr.setEncoding('utf8');
    child.stderr.on('data', (text) => { errors += text; });
    child.stdout.resume();
    child.stdin.end([...lines, `shot ${shot}`, 'quit', ''].join('\n'));
    let timer;
    const bound = new Promise((_, reject) => {
        timer = setTimeout(() => {
            child.kill('SIGKILL');
            reject(new Error('the desktop runner did not end within 120 s'));
        }, 120 * seconds);
    });
    const [code] = await Promise.race([once(child, 'exit'), bound]).finally(() => clearTimeout(timer));
    assert.equal(code, 0, `the desktop runner ended with ${code}: ${errors}`);
    return readFile(shot);
}

/** The page's own shot after the same lines, read back from its file system. */
async function pageShot(page, lines) {
    const { command } = await openGame(page, server.url);
    for (const line of lines) {
        assert.equal(await command(line), 'ok', line);
    }
    assert.equal(await command('shot /data/parity.png'), 'ok');
    const base64 = await page.evaluate(() => {
        const bytes = window.lumirelle.readFile('/data/parity.png');
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) {
            text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        }
        return btoa(text);
    });
    return Buffer.from(base64, 'base64');
}

for (const name of browserNames) {
    test(`the home screen in the browser is the desktop frame of the same step, pixel for pixel (${name})`, async () => {
        const lines = ['wait 8'];
        const launched = await launchBrowser({ browser: name });
        let web;
        try {
            const page = await launched.browser.newPage();
            web = readPng(await pageShot(page, lines));
        } finally {
            await launched.close();
        }
        const native = readPng(await nativeShot(lines, 2));
        assert.deepEqual([web.width, web.height], [1536, 2048], 'the page draws at the tablet\'s device pixels');
        assert.deepEqual([native.width, native.height], [1536, 2048]);

        // Every differing pixel is drawn red over a faded copy of the desktop's frame.
        let differing = 0;
        const difference = Buffer.alloc(native.rgba.length);
        for (let i = 0; i < native.rgba.length; i += 4) {
            const same = native.rgba.readUInt32BE(i) === web.rgba.readUInt32BE(i);
            if (!same) {
                ++differing;
            }
            difference[i] = same ? native.rgba[i] >> 2 : 255;
            difference[i + 1] = same ? native.rgba[i + 1] >> 2 : 0;
            difference[i + 2] = same ? native.rgba[i + 2] >> 2 : 0;
            difference[i + 3] = 255;
        }
        const keep = process.env.LUMI_WEB_SHOTS || (differing > 0 ? os.tmpdir() : '');
        if (keep) {
            await writeFile(path.join(keep, `parity-${name}.png`), writePng(web.width, web.height, web.rgba));
            await writeFile(path.join(keep, 'parity-native.png'), writePng(native.width, native.height, native.rgba));
            await writeFile(path.join(keep, `parity-${name}-difference.png`), writePng(native.width, native.height, difference));
        }
        assert.equal(differing, 0, `${differing} of ${native.width * native.height} pixels differ; the difference ` +
            `is in ${path.join(keep, `parity-${name}-difference.png`)}`);
    });
}
