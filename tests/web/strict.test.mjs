// The bundle a static host serves (platform/web/bundle.py), served here with its own _headers file:
// every answer carries the strict policy (no script or style but the site's files, WebAssembly
// from them) and nosniff, the hashed program and packages are kept a year and the page, its
// scripts and the worker never; under that policy the page plays to the spa with not one refusal,
// the canvas at its proper pixels (an unstyled canvas would be its own small box), and a normal
// play leaves the console without a warning or an error.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test, before, after } from 'node:test';
import { launchChromium, openGame, repo, requireSite, screenNames, site, startServer } from './helpers.mjs';

const policy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'";
const year = 'public, max-age=31536000, immutable';

let folder;
let bundle;
let server;
let chromium;

before(async () => {
    await requireSite();
    folder = await mkdtemp(path.join(os.tmpdir(), 'lumirelle-bundle-'));
    bundle = path.join(folder, 'site');
    execFileSync('python3', [path.join(repo, 'platform', 'web', 'bundle.py'), '--site', site, '--out', bundle],
        { stdio: ['ignore', 'ignore', 'inherit'] });
    server = await startServer({ root: bundle, extraArgs: ['--headers', path.join(bundle, '_headers')] });
    chromium = await launchChromium();
});

after(async () => {
    await chromium?.close();
    await server?.stop();
    if (folder) {
        await rm(folder, { recursive: true, force: true });
    }
});

test('the bundle names its big files by their contents and lists them for the page', async () => {
    const names = await readdir(bundle);
    const plain = (await readdir(site)).filter((name) => name === 'lumirelle.wasm' || name.endsWith('.data'));
    // The program and eleven packages: the common one and five parts at two densities.
    assert.equal(plain.length, 12, `the site's big files: ${plain.join(' ')}`);
    for (const name of plain) {
        assert.ok(!names.includes(name), `${name} is only under its hashed name`);
    }
    const hashed = names.filter((name) => /^lumirelle(-[a-z]+-?[12]?)?\.[0-9a-f]{16}\.(wasm|data)$/.test(name)).sort();
    assert.equal(hashed.length, 12, `every big file hashed: ${hashed.join(' ')}`);
    const table = await readFile(path.join(bundle, 'lumirelle-files.js'), 'utf8');
    for (const name of hashed) {
        assert.ok(table.includes(`"${name}"`), `lumirelle-files.js names ${name}`);
    }
    // The same bytes, so the same names: a host's copy of an unchanged build stays cached.
    const again = path.join(folder, 'again');
    execFileSync('python3', [path.join(repo, 'platform', 'web', 'bundle.py'), '--site', site, '--out', again],
        { stdio: ['ignore', 'ignore', 'inherit'] });
    assert.deepEqual((await readdir(again)).filter((name) => hashed.includes(name)).sort(), hashed);
});

test('every file comes with the policy and nosniff, and caching fit for it', async () => {
    const names = await readdir(bundle);
    const wasm = names.find((name) => /^lumirelle\.[0-9a-f]{16}\.wasm$/.test(name));
    const cases = [
        { name: '', cache: 'no-cache' },
        { name: 'index.html', cache: 'no-cache' },
        { name: 'sw.js', cache: 'no-cache' },
        { name: 'lumirelle.js', cache: 'no-cache' },
        { name: 'lumirelle-files.js', cache: 'no-cache' },
        { name: 'lumirelle-common.js', cache: 'no-cache' },
        { name: 'lumirelle-spa-2.js', cache: 'no-cache' },
        { name: 'lumirelle.css', cache: 'no-cache' },
        { name: 'lumirelle.webmanifest', cache: 'no-cache' },
        { name: wasm, cache: year },
        { name: names.find((name) => /^lumirelle-common\..*\.data$/.test(name)), cache: year },
        { name: names.find((name) => /^lumirelle-dressup-2\..*\.data$/.test(name)), cache: year },
    ];
    for (const { name, cache } of cases) {
        const response = await fetch(server.url + name, { method: 'HEAD' });
        assert.equal(response.status, 200, `/${name}`);
        assert.equal(response.headers.get('content-security-policy'), policy, `/${name}: the policy`);
        assert.equal(response.headers.get('x-content-type-options'), 'nosniff', `/${name}: nosniff`);
        assert.equal(response.headers.get('cache-control'), cache, `/${name}: its caching`);
    }
});

test('under the strict policy the page plays to the spa with nothing refused and a quiet console', async () => {
    const page = await chromium.browser.newPage();
    const refused = [];
    const noise = [];
    await page.evaluateOnNewDocument(() => {
        window.lumirelleRefused = [];
        document.addEventListener('securitypolicyviolation',
            (event) => window.lumirelleRefused.push(`${event.violatedDirective} ${event.blockedURI}`));
    });
    page.on('pageerror', (error) => noise.push(`page error: ${error}`));
    page.on('console', (message) => {
        // SDL's sound goes out through a ScriptProcessorNode, which Chromium notes once as
        // deprecated: the browser's own notice, not one of the game's.
        if (['warn', 'warning', 'error'].includes(message.type()) && !/^The ScriptProcessorNode is deprecated/.test(message.text())) {
            noise.push(`${message.type()}: ${message.text()}`);
        }
    });
    const { command, dump } = await openGame(page, server.url);
    const served = await page.evaluate(() => document.styleSheets.length);
    assert.equal(served, 1, 'the page\'s style sheet is a file of the site and is taken');

    assert.equal(await command('wait 8'), 'ok');
    assert.deepEqual(screenNames(await dump()), ['Main_Screen']);
    assert.equal(await command('tap 385 100'), 'ok');
    assert.equal(await command('wait 4.1'), 'ok');
    assert.equal(await command('tap 384 512'), 'ok');
    assert.equal(await command('wait 1.2'), 'ok');
    // Real fingers on the spa: a stroke of the mask from its jar over the face (every move of
    // it was a console line once), played on by the clock.
    await page.touchscreen.touchStart(226, 886);
    for (let step = 1; step <= 20; ++step) {
        await page.touchscreen.touchMove(226 + step * 7, 886 - step * 28);
        assert.equal(await command('wait 0.05'), 'ok');
    }
    await page.touchscreen.touchEnd();
    assert.equal(await command('wait 1'), 'ok');
    const spa = await dump();
    assert.deepEqual(screenNames(spa), ['spa_View']);
    // The tablet's 768 x 1024 CSS pixels at 2 device pixels each: the style sheet sized the canvas.
    assert.deepEqual(await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]),
        [1536, 2048]);
    assert.equal(spa.game.AppActivityClassName, 'org/lumirelle/web/HostActivity', 'the web host calls itself so');
    refused.push(...await page.evaluate(() => window.lumirelleRefused));
    assert.deepEqual(refused, [], 'nothing the page needs is refused');
    assert.deepEqual(noise, [], 'no warning or error in the console');
    await page.close();
});
