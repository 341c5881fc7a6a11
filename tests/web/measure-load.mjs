// Measures the browser build's start in headless Chromium: from the navigation's start to
// window.lumirelle (program and assets loaded, the game started), to the first frame on the canvas
// and to the home screen taking touches, over several first visits (each in a browser context of
// its own: no cache, no service worker, no stored settings).
// Prints the median and the spread of each.
//
//   node tests/web/measure-load.mjs [repetitions, default 7]
//
// LUMI_WEB_SITE names the site folder (default build/web/site).
import { spawn, execFileSync } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const site = process.env.LUMI_WEB_SITE || path.join(repo, 'build', 'web', 'site');
const repetitions = Math.max(5, Number(process.argv[2] || 7));

const server = spawn('python3', [path.join(repo, 'platform', 'web', 'serve.py'), '--root', site, '--port', '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
const baseUrl = await new Promise((resolve, reject) => {
    let output = '';
    server.stdout.setEncoding('utf8');
    server.stdout.on('data', (chunk) => {
        output += chunk;
        const address = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(output);
        if (address) {
            resolve(address[1]);
        }
    });
    server.on('exit', () => reject(new Error('the server ended before listening')));
});
const profile = await mkdtemp(path.join(os.tmpdir(), 'lumirelle-chromium-'));
const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');
}
const chromium = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const browser = await puppeteer.launch({ executablePath: chromium, headless: false, args });
const ready = [];
const firstFrame = [];
const home = [];
const startCard = [];
try {
    for (let i = 0; i < repetitions; ++i) {
        // A context of its own each time: no cache, no service worker, no stored settings, as a
        // first visit.
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({ width: 768, height: 1024, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
        await page.goto(`${baseUrl}index.html`, { waitUntil: 'load', timeout: 120000 });
        await page.waitForFunction(() => window.lumirelle && window.lumirelle.timings.firstFrame !== null,
            { timeout: 120000, polling: 20 });
        // The home screen takes touches once it is the running screen and no fade is under way.
        const homeAt = await page.evaluate(async () => {
            for (;;) {
                const state = JSON.parse(await window.lumirelle.command('dump -'));
                if (state.transition === null && (state.scene.children || []).some((child) => child.name === 'Main_Screen')) {
                    return performance.now();
                }
                await new Promise((resolve) => setTimeout(resolve, 20));
            }
        });
        const timings = await page.evaluate(() => window.lumirelle.timings);
        startCard.push(await page.evaluate(() => !document.getElementById('start').hidden));
        // performance.now() counts from the navigation's start.
        ready.push(timings.ready);
        firstFrame.push(timings.firstFrame);
        home.push(homeAt);
        await context.close();
    }
} finally {
    await browser.close();
    server.kill('SIGTERM');
    await rm(profile, { recursive: true, force: true });
}
const summary = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const median = sorted[Math.floor(sorted.length / 2)];
    return `median ${median.toFixed(0)} ms (min ${sorted[0].toFixed(0)}, max ${sorted[sorted.length - 1].toFixed(0)})`;
};
console.log(`${repetitions} loads of ${baseUrl}index.html at 768 x 1024, 2 device pixels a CSS pixel`);
console.log(`from navigation to window.lumirelle: ${summary(ready)}`);
console.log(`from navigation to the first frame:  ${summary(firstFrame)}`);
console.log(`from navigation to the home screen taking touches (after the splash): ${summary(home)}`);
console.log(`start card shown: ${startCard.filter(Boolean).length} of ${repetitions}`);
