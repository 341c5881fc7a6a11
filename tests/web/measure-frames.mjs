// Measures the browser build against the desktop build on the same frames, in one run:
//  - every screen of scripts/demo.script (its shots become `measure` lines: the frame of that moment
//    drawn 30 times in each host, median a draw), the page at density 1 (768 x 1024 at 1 device
//    pixel a CSS pixel) and 2 (a tablet: 2 device pixels), the desktop runner headless at the same
//    density, in interleaved rounds: native, browser, native, browser, ...; the ratio is taken round
//    by round, and its median and spread printed;
//  - the tab's memory after the demo visited every screen (the renderer process's proportional set
//    size, and the WebAssembly memory);
//  - the frame rate of the busiest screen playing in real time, at density 2 and 1: animation
//    frames and game steps a second over 5 s of the spa mid-wash (and before it 5 s of the home
//    screen at rest, at the first density of the round), the frames that came late, and how long
//    the game's frame callback and its putImageData calls took a frame, in interleaved rounds
//    with the baseline of a bare page that only puts a whole canvas's ImageData every animation frame
//    (what the browser itself manages at that size), and with an earlier build when
//    LUMI_WEB_SITE_BEFORE names its site.
//
//   node tests/web/measure-frames.mjs [rounds, default 5] [--real-time: only the real-time part]
//
// LUMI_WEB_SITE, LUMI_RUNNER and LUMI_NATIVE_ASSETS as for the tests (build/web/site,
// build/release/platform/lumirelle, build/release/resources).
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { launchChromium, openGame, repo, requireSite, seconds, startServer, tablet } from './helpers.mjs';

const numbers = process.argv.slice(2).filter((word) => /^\d+$/.test(word));
const rounds = Math.max(5, Number(numbers[0] || 5));
const realTimeOnly = process.argv.includes('--real-time');
const runner = process.env.LUMI_RUNNER || path.join(repo, 'build', 'release', 'platform', 'lumirelle');
const nativeAssets = process.env.LUMI_NATIVE_ASSETS || path.join(repo, 'build', 'release', 'resources');
const draws = 30;
const answerPattern = /^ok (\d+) draws of (\d+) x (\d+) pixels: median ([\d.]+) ms \(min ([\d.]+), max ([\d.]+)\)$/;

/** The demo's lines with each shot turned into a measure, and the names of the shots in order. */
async function demoLines() {
    const text = await readFile(path.join(repo, 'scripts', 'demo.script'), 'utf8');
    const lines = [];
    const names = [];
    for (const raw of text.split('\n')) {
        const line = raw.replace(/#.*/, '').trim();
        // Each round ends its own way: the runner on quit, the page by closing.
        if (!line || line === 'quit') {
            continue;
        }
        const shot = /^shot @SHOTS@\/\d+-(.+)\.png$/.exec(line);
        if (shot) {
            names.push(shot[1]);
            lines.push(`measure ${draws}`);
        } else {
            lines.push(line);
        }
    }
    return { lines, names };
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const spread = (values) => `${Math.min(...values).toFixed(2)}-${Math.max(...values).toFixed(2)}`;

async function nativeRound(lines, density, folder) {
    const child = spawn(runner, ['--headless', '--density', String(density), '--seed', '1', '--data-dir',
        await mkdtemp(path.join(folder, 'native-')), '--assets', nativeAssets, '--script', '-'],
    { stdio: ['pipe', 'pipe', 'ignore'] });
    let output = '';
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (text) => { output += text; });
    child.stdin.end([...lines, 'quit', ''].join('\n'));
    const timer = setTimeout(() => child.kill('SIGKILL'), 300 * seconds);
    const [code] = await once(child, 'exit');
    clearTimeout(timer);
    if (code !== 0) {
        throw new Error(`the desktop runner ended with ${code}`);
    }
    return output.split('\n').filter((line) => answerPattern.test(line)).map((line) => Number(answerPattern.exec(line)[4]));
}

async function browserRound(browser, url, lines, density) {
    const page = await browser.newPage();
    const { command } = await openGame(page, url,
        { viewport: { width: 768, height: 1024, deviceScaleFactor: density, hasTouch: true, isMobile: true } });
    const times = [];
    for (const line of lines) {
        const answer = await command(line);
        const measured = answerPattern.exec(answer);
        if (measured) {
            times.push(Number(measured[4]));
        } else if (answer !== 'ok') {
            throw new Error(`${line}: ${answer}`);
        }
    }
    return { page, times };
}

/** The proportional set size of the renderer processes under the browser, in MiB. */
async function rendererMemory(browserPid) {
    let total = 0;
    for (const entry of await readdir('/proc')) {
        if (!/^\d+$/.test(entry)) {
            continue;
        }
        try {
            // A renderer forked from chromium's zygote has its arguments rewritten into one string.
            const commandLine = (await readFile(`/proc/${entry}/cmdline`, 'utf8')).replace(/\0/g, ' ');
            if (!commandLine.includes('--type=renderer') || commandLine.includes('--extension-process') ||
                commandLine.includes('--top-chrome-webui')) {
                continue;
            }
            // Only this browser's renderers: their parent chain reaches its process.
            let parent = entry;
            let ours = false;
            for (let hops = 0; hops < 6 && parent !== '1' && parent !== '0'; ++hops) {
                parent = /PPid:\s+(\d+)/.exec(await readFile(`/proc/${parent}/status`, 'utf8'))[1];
                if (Number(parent) === browserPid) {
                    ours = true;
                    break;
                }
            }
            if (ours) {
                const rollup = await readFile(`/proc/${entry}/smaps_rollup`, 'utf8');
                total += Number(/^Pss:\s+(\d+) kB/m.exec(rollup)[1]) / 1024;
            }
        } catch {
            // A process that ended while being read.
        }
    }
    return total;
}


const sampleSeconds = 5;

/**
 * Put into a page before its scripts run: every animation frame callback and every putImageData
 * is timed, so a sample tells how long the game's frame took in JavaScript and WebAssembly and how
 * much of it went into putting pixels on the canvas. The sampler's own callbacks go around it.
 */
function timeFrames() {
    const realRequest = window.requestAnimationFrame.bind(window);
    const put = CanvasRenderingContext2D.prototype.putImageData;
    const times = { frameMs: 0, frames: 0, putMs: 0, puts: 0 };
    window.lumirelleFrameTimes = times;
    window.lumirelleRealAnimationFrame = realRequest;
    window.requestAnimationFrame = (callback) => realRequest((now) => {
        const start = performance.now();
        try {
            callback(now);
        } finally {
            times.frameMs += performance.now() - start;
            ++times.frames;
        }
    });
    CanvasRenderingContext2D.prototype.putImageData = function putTimed(...args) {
        const start = performance.now();
        try {
            return put.apply(this, args);
        } finally {
            times.putMs += performance.now() - start;
            ++times.puts;
        }
    };
}

/**
 * In the page: counts animation frames for `milliseconds` (and the game's steps through `dump -`
 * when the game is there), the frames that came more than 1.5 frames after the last, and the
 * mean time a frame callback took meanwhile, with the time and the number of its putImageData
 * calls (one a frame, or one a changed rectangle).
 */
async function sampleFrames(milliseconds) {
    const game = window.lumirelle;
    const frameOf = async () => (game ? JSON.parse(await game.command('dump -')).frame : 0);
    const request = window.lumirelleRealAnimationFrame || window.requestAnimationFrame.bind(window);
    const times = window.lumirelleFrameTimes;
    const startFrame = await frameOf();
    Object.assign(times, { frameMs: 0, frames: 0, putMs: 0, puts: 0 });
    const intervals = [];
    let last = performance.now();
    const start = last;
    await new Promise((resolve) => {
        const tick = (now) => {
            intervals.push(now - last);
            last = now;
            if (now - start < milliseconds) {
                request(tick);
            } else {
                resolve();
            }
        };
        request(tick);
    });
    const elapsed = (performance.now() - start) / 1000;
    const sample = { elapsed, animationFrames: intervals.length,
        late: intervals.filter((interval) => interval > 1000 / 60 * 1.5).length,
        frameMs: times.frameMs / Math.max(1, times.frames), putMs: times.putMs / Math.max(1, times.frames),
        puts: times.puts / Math.max(1, times.frames) };
    if (game) {
        sample.steps = (await frameOf()) - startFrame;
    }
    return sample;
}

/** What a page with nothing but a canvas the size of the game's gets, with these context attributes. */
const bareVariants = [
    { name: 'no drawing', attributes: null },
    { name: 'putImageData', attributes: {} },
    { name: 'putImageData, alpha false', attributes: { alpha: false } },
    { name: 'putImageData, alpha false, desynchronized', attributes: { alpha: false, desynchronized: true } },
    // What SDL's window image adds in JavaScript before its putImageData: the copy out of the
    // program's memory and a pass setting every alpha.
    { name: 'SDL\'s copy and alpha pass, putImageData', attributes: {}, sdlCopy: true },
];

/**
 * The browser's own cost of a canvas the page's size: a page that only puts a whole ImageData
 * (a new stripe in it each time, so no two frames are the same) on every animation frame.
 */
async function barePage(browser, density, { attributes, sdlCopy = false }) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(timeFrames);
    await page.setViewport({ ...tablet, deviceScaleFactor: density });
    await page.setContent('<!doctype html><body style="margin:0"><canvas id="c" style="display:block;width:100vw;height:100vh"></canvas></body>');
    await page.evaluate((contextAttributes, copyAsSdl) => {
        const canvas = document.getElementById('c');
        canvas.width = Math.round(innerWidth * devicePixelRatio);
        canvas.height = Math.round(innerHeight * devicePixelRatio);
        if (!contextAttributes) {
            return;
        }
        const context = canvas.getContext('2d', contextAttributes);
        const image = new ImageData(canvas.width, canvas.height);
        const words = new Uint32Array(image.data.buffer);
        words.fill(0xfff8dcf2);
        const memory = new Int32Array(words.length);
        const shown = copyAsSdl ? new ImageData(canvas.width, canvas.height) : image;
        const shown32 = new Int32Array(shown.data.buffer);
        const shown8 = new Uint8Array(shown.data.buffer);
        let row = 0;
        const draw = () => {
            words.fill(0xff000000 | (row * 2654435761 >>> 8), row * canvas.width, (row + 8) * canvas.width);
            row = (row + 8) % canvas.height;
            if (copyAsSdl) {
                memory.set(words);
                shown32.set(memory);
                for (let i = 3; i < shown8.length; i += 4) {
                    shown8[i] = 0xff;
                }
            }
            context.putImageData(shown, 0, 0);
            requestAnimationFrame(draw);
        };
        requestAnimationFrame(draw);
    }, attributes, sdlCopy);
    const sample = await page.evaluate(sampleFrames, sampleSeconds * seconds);
    await page.close();
    return sample;
}

/** Which way the frames reach the page's canvas: the presenter's own state, or SDL's. */
function presenterOf(page) {
    return page.evaluate(() => (window.Module.lumirellePresenter ? 'canvas presenter' : '') +
        (window.Module.SDL2 && window.Module.SDL2.ctx ? ' SDL window image' : ''));
}

/**
 * The game playing in real time through the demo's lines: sampled on the home screen at rest
 * (where the demo shoots it) at the first density of `order`, then on to the spa mid-wash (the
 * lines up to its shot) and sampled at each density of `order` in turn (the viewport's device
 * pixels changed in between, and given a second for the canvas and the pictures to follow).
 * Returns [screen and density, sample] pairs.
 */
async function playInRealTime(browser, url, lines, names, order) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(timeFrames);
    const { command } = await openGame(page, url, { query: '', viewport: { ...tablet, deviceScaleFactor: order[0] } });
    const measures = lines.flatMap((line, i) => (line.startsWith('measure') ? [i] : []));
    const homeAt = measures[names.indexOf('home')];
    const spaAt = measures[names.indexOf('spa')];
    const samples = [];
    for (const [i, line] of lines.slice(0, spaAt).entries()) {
        if (i === homeAt) {
            const presenter = await presenterOf(page);
            samples.push([`home at rest, density ${order[0]}`,
                { ...await page.evaluate(sampleFrames, sampleSeconds * seconds), presenter }]);
        }
        if (!line.startsWith('measure')) {
            const answer = await command(line);
            if (answer !== 'ok') {
                throw new Error(`${line}: ${answer}`);
            }
        }
    }
    const presenter = await presenterOf(page);
    for (const density of order) {
        if (density !== order[0]) {
            await page.setViewport({ ...tablet, deviceScaleFactor: density });
            await command('wait 1');
        }
        const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
        if (canvas[0] !== 768 * density || canvas[1] !== 1024 * density) {
            throw new Error(`the canvas is ${canvas.join(' x ')} at density ${density}`);
        }
        samples.push([`spa, density ${density}`, { ...await page.evaluate(sampleFrames, sampleSeconds * seconds), presenter }]);
    }
    await page.close();
    return samples;
}

await requireSite();
if (process.env.LUMI_WEB_SITE_BEFORE) {
    await requireSite(process.env.LUMI_WEB_SITE_BEFORE);
}
const { lines, names } = await demoLines();
const folder = await mkdtemp(path.join(os.tmpdir(), 'lumirelle-measure-'));
const server = await startServer();
const beforeServer = process.env.LUMI_WEB_SITE_BEFORE ? await startServer({ root: process.env.LUMI_WEB_SITE_BEFORE }) : null;
const chromium = await launchChromium();
try {
    if (!realTimeOnly) {
        for (const density of [1, 2]) {
            const native = names.map(() => []);
            const web = names.map(() => []);
            const ratios = names.map(() => []);
            for (let round = 0; round < rounds; ++round) {
                const nativeTimes = await nativeRound(lines, density, folder);
                const { page, times } = await browserRound(chromium.browser, server.url, lines, density);
                if (round === rounds - 1 && density === 1) {
                    const wasm = await page.evaluate(() => window.Module.HEAPU8.length / 1048576);
                    console.log(`tab memory after every screen at density 1: renderer ${
                        (await rendererMemory(chromium.browser.process().pid)).toFixed(0)} MiB (proportional set size), ` +
                        `of it WebAssembly memory ${wasm.toFixed(0)} MiB`);
                }
                await page.close();
                names.forEach((_, i) => {
                    native[i].push(nativeTimes[i]);
                    web[i].push(times[i]);
                    ratios[i].push(times[i] / nativeTimes[i]);
                });
            }
            console.log(`density ${density}, ${rounds} interleaved rounds, median of ${draws} draws each (ms, min-max of the rounds):`);
            names.forEach((name, i) => {
                console.log(`  ${name.padEnd(10)} browser ${median(web[i]).toFixed(2)} (${spread(web[i])})  ` +
                    `native ${median(native[i]).toFixed(2)} (${spread(native[i])})  ratio ${median(ratios[i]).toFixed(2)}x (${spread(ratios[i])})`);
            });
        }

    }

    // The spa mid-wash playing in real time, in interleaved rounds: the bare page's baseline, then
    // each build (the one measured before this one first, when there is one).
    const builds = [...(beforeServer ? [{ name: 'before', url: beforeServer.url }] : []), { name: 'this build', url: server.url }];
    const figures = new Map();
    const keep = (key, sample) => {
        if (!figures.has(key)) {
            figures.set(key, []);
        }
        figures.get(key).push(sample);
    };
    for (let round = 0; round < rounds; ++round) {
        for (const density of [2, 1]) {
            for (const variant of bareVariants) {
                keep(`bare page, ${variant.name}, density ${density}`, await barePage(chromium.browser, density, variant));
            }
        }
        for (const build of builds) {
            // Each page measures both densities, in turn first every other round.
            const order = round % 2 ? [1, 2] : [2, 1];
            for (const [key, sample] of await playInRealTime(chromium.browser, build.url, lines, names, order)) {
                keep(`${build.name}, ${key}`, sample);
            }
        }
    }
    console.log(`real time, ${rounds} interleaved rounds of ${sampleSeconds} s each: median (min-max)`);
    for (const [key, samples] of figures) {
        const figure = (pick, digits = 1) => {
            const values = samples.map(pick);
            return `${median(values).toFixed(digits)} (${Math.min(...values).toFixed(digits)}-${Math.max(...values).toFixed(digits)})`;
        };
        let text = `  ${key}: ${figure((s) => s.animationFrames / s.elapsed)} animation frames a second, ` +
            `${figure((s) => s.late, 0)} late`;
        if (samples[0].steps !== undefined) {
            text += `, ${figure((s) => s.steps / s.elapsed)} game steps a second, the game's frame ` +
                `${figure((s) => s.frameMs, 2)} ms, of it putImageData ${figure((s) => s.putMs, 2)} ms ` +
                `in ${figure((s) => s.puts, 1)} calls (through ${[...new Set(samples.map((s) => s.presenter.trim()))].join(', ')})`;
        } else {
            text += `, the frame callback ${figure((s) => s.frameMs, 2)} ms, of it putImageData ${figure((s) => s.putMs, 2)} ms`;
        }
        console.log(text);
    }
} finally {
    await chromium.close();
    await server.stop();
    await beforeServer?.stop();
    await rm(folder, { recursive: true, force: true });
}
