// Measures the browser build against the desktop build on the same frames, in one run:
//  - every screen of scripts/demo.script (its shots become `measure` lines: the frame of that moment
//    drawn 30 times in each host, median a draw), the page at density 1 (768 x 1024 at 1 device
//    pixel a CSS pixel) and 2 (a tablet: 2 device pixels), the desktop runner headless at the same
//    density, in interleaved rounds: native, browser, native, browser, ...; the ratio is taken round
//    by round, and its median and spread printed;
//  - the tab's memory after the demo visited every screen (the renderer process's proportional set
//    size, and the WebAssembly memory);
//  - the frame rate of the busiest screen at density 2 playing in real time: animation frames and
//    game steps a second over 5 s of the spa mid-wash, and the frames that came late.
//
//   node tests/web/measure-frames.mjs [rounds, default 5]
//
// LUMI_WEB_SITE, LUMI_RUNNER and LUMI_NATIVE_ASSETS as for the tests (build/web/site,
// build/release/platform/lumirelle, build/release/resources).
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { launchChromium, openGame, repo, requireSite, seconds, startServer } from './helpers.mjs';

const rounds = Math.max(5, Number(process.argv[2] || 5));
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

await requireSite();
const { lines, names } = await demoLines();
const folder = await mkdtemp(path.join(os.tmpdir(), 'lumirelle-measure-'));
const server = await startServer();
const chromium = await launchChromium();
try {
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

    // The spa mid-wash at density 2, playing in real time: the demo's lines up to its shot.
    const page = await chromium.browser.newPage();
    const { command } = await openGame(page, server.url, { query: '' });
    const measures = lines.flatMap((line, i) => (line.startsWith('measure') ? [i] : []));
    const spaAt = measures[names.indexOf('spa')];
    for (const line of lines.slice(0, spaAt)) {
        if (!line.startsWith('measure')) {
            await command(line);
        }
    }
    const sample = await page.evaluate(async (milliseconds) => {
        const frameOf = async () => JSON.parse(await window.lumirelle.command('dump -')).frame;
        const startFrame = await frameOf();
        const intervals = [];
        let last = performance.now();
        const start = last;
        await new Promise((resolve) => {
            const tick = (now) => {
                intervals.push(now - last);
                last = now;
                if (now - start < milliseconds) {
                    requestAnimationFrame(tick);
                } else {
                    resolve();
                }
            };
            requestAnimationFrame(tick);
        });
        const elapsed = (performance.now() - start) / 1000;
        return { elapsed, animationFrames: intervals.length, steps: (await frameOf()) - startFrame,
            late: intervals.filter((interval) => interval > 1000 / 60 * 1.5).length };
    }, 5 * seconds);
    console.log(`spa mid-wash at density 2 in real time: ${(sample.animationFrames / sample.elapsed).toFixed(1)} animation frames ` +
        `and ${(sample.steps / sample.elapsed).toFixed(1)} game steps a second over ${sample.elapsed.toFixed(1)} s; ` +
        `${sample.late} frames came more than 1.5 frames after the last`);
    await page.close();
} finally {
    await chromium.close();
    await server.stop();
    await rm(folder, { recursive: true, force: true });
}
