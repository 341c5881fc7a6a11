// The browser build in Firefox ESR beside Chromium, in interleaved rounds (Chromium, Firefox,
// Firefox, Chromium, ...: each round's order turned over, so neither always goes first on a
// machine whose load moves), each round in a new browser on a new profile:
//  - a first visit: from the navigation's start to window.lumirelle (program and packages in, the
//    game started), to the first frame, and to the home screen taking touches, at 768 x 1024 and
//    2 device pixels a CSS pixel (both packages), playing in real time;
//  - the frames: every screen of scripts/demo.script drawn 30 times on the fixed clock (`measure
//    30` where the demo takes its shots, median a draw), at density 2;
//  - the real-time rate: animation frames a second over 3 s of the home screen at rest.
// Prints each figure's median over the rounds with its spread (min-max), and Firefox / Chromium
// round by round.
//
//   node bench/web/browsers.mjs [rounds, default 5]
//
// LUMI_WEB_SITE names the site folder (default build/web/site).
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { launchBrowser, openGame, repo, requireSite, seconds, startServer, tablet } from '../../tests/web/helpers.mjs';

const rounds = Math.max(5, Number(process.argv[2] || 5));
// Firefox rounds performance.now() to whole milliseconds for a page that is not cross-origin
// isolated, which would round every draw too; Chromium's clock is fine already.
const fineClock = { 'privacy.reduceTimerPrecision': false };
const answerPattern = /^ok (\d+) draws of (\d+) x (\d+) pixels: median ([\d.]+) ms/;

async function demoLines() {
    const text = await readFile(path.join(repo, 'scripts', 'demo.script'), 'utf8');
    const lines = [];
    const names = [];
    for (const raw of text.split('\n')) {
        const line = raw.replace(/#.*/, '').trim();
        if (!line || line === 'quit') {
            continue;
        }
        const shot = /^shot @SHOTS@\/\d+-(.+)\.png$/.exec(line);
        if (shot) {
            names.push(shot[1]);
            lines.push('measure 30');
        } else {
            lines.push(line);
        }
    }
    return { lines, names };
}

async function firstVisit(browser, url) {
    const page = await browser.newPage();
    await page.setViewport(tablet);
    await page.goto(`${url}index.html`, { waitUntil: 'load', timeout: 120 * seconds });
    await page.waitForFunction(() => window.lumirelle && window.lumirelle.timings.firstFrame !== null,
        { timeout: 120 * seconds, polling: 20 });
    const home = await page.evaluate(async () => {
        for (const end = performance.now() + 60000; performance.now() < end;) {
            const state = JSON.parse(await window.lumirelle.command('dump -'));
            if (state.transition === null && (state.scene.children || []).some((child) => child.name === 'Main_Screen')) {
                return performance.now();
            }
            await new Promise((resolve) => setTimeout(resolve, 20));
        }
        throw new Error('the home screen did not come within 60 s');
    });
    const rate = await page.evaluate(() => new Promise((resolve) => {
        let frames = 0;
        const start = performance.now();
        const tick = (now) => {
            ++frames;
            if (now - start < 3000) {
                requestAnimationFrame(tick);
            } else {
                resolve(frames / ((now - start) / 1000));
            }
        };
        requestAnimationFrame(tick);
    }));
    const timings = await page.evaluate(() => window.lumirelle.timings);
    const card = await page.evaluate(() => !document.getElementById('start').hidden);
    await page.close();
    if (card) {
        throw new Error('the start card stood in the way: the timings would include waiting for it');
    }
    return { ready: timings.ready, firstFrame: timings.firstFrame, home, rate };
}

async function draws(browser, url, lines) {
    const page = await browser.newPage();
    const { command } = await openGame(page, url);
    const medians = [];
    for (const line of lines) {
        const answer = await command(line);
        const measured = answerPattern.exec(answer);
        if (line.startsWith('measure')) {
            if (!measured) {
                throw new Error(`${line}: ${answer}`);
            }
            medians.push(Number(measured[4]));
        } else if (answer !== 'ok') {
            throw new Error(`${line}: ${answer}`);
        }
    }
    await page.close();
    return medians;
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const spread = (values, digits) => `${Math.min(...values).toFixed(digits)}-${Math.max(...values).toFixed(digits)}`;
const figure = (values, digits = 0) => `${median(values).toFixed(digits)} (${spread(values, digits)})`;

await requireSite();
const { lines, names } = await demoLines();
const server = await startServer();
const results = { chromium: [], firefox: [] };
try {
    for (let round = 0; round < rounds; ++round) {
        const order = round % 2 === 0 ? ['chromium', 'firefox'] : ['firefox', 'chromium'];
        for (const name of order) {
            const launched = await launchBrowser({ browser: name, prefs: fineClock });
            try {
                const visit = await firstVisit(launched.browser, server.url);
                const screens = await draws(launched.browser, server.url, lines);
                results[name].push({ ...visit, screens });
            } finally {
                await launched.close();
            }
        }
        process.stderr.write(`round ${round + 1} of ${rounds}\n`);
    }
} finally {
    await server.stop();
}

console.log(`${rounds} interleaved rounds, a new browser each; medians with their spread (min-max)`);
console.log('| figure | Chromium | Firefox ESR | Firefox / Chromium |');
console.log('|---|---|---|---|');
const row = (label, pick, digits) => {
    const chromium = results.chromium.map(pick);
    const firefox = results.firefox.map(pick);
    const ratios = firefox.map((value, i) => value / chromium[i]);
    console.log(`| ${label} | ${figure(chromium, digits)} | ${figure(firefox, digits)} | ` +
        `${median(ratios).toFixed(2)}x (${spread(ratios, 2)}) |`);
};
row('first visit: to window.lumirelle, ms', (r) => r.ready, 0);
row('first visit: to the first frame, ms', (r) => r.firstFrame, 0);
row('first visit: to the home screen taking touches, ms', (r) => r.home, 0);
row('home screen at rest, animation frames a second', (r) => r.rate, 1);
names.forEach((screen, i) => row(`draw of ${screen} at density 2, ms`, (r) => r.screens[i], 2));
