// The page's memory through a visit at density 2 (a tablet's 768 x 1024 CSS pixels at 2 device
// pixels each): the program's WebAssembly memory (the size of its heap, which only grows), the
// JavaScript heap, and the renderer process's resident and proportional set sizes (from
// /proc/PID/status and smaps_rollup; the renderer is the one child of the browser running the
// page's frames), each taken on the home screen, the carousel, the spa after strokes, makeup and
// dress-up. Each round is a fresh browser; prints the median of the rounds and the spread.
//
//   LUMI_WEB_SITE=<site> node bench/web/measure-memory.mjs [--rounds 5] [--scale 2]
import { readFile } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import { launchChromium, openGame, requireSite, startServer, tablet } from '../../tests/web/helpers.mjs';

const option = (name, fallback) => {
    const at = process.argv.indexOf(name);
    return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const rounds = Math.max(5, option('--rounds', 5));
const scale = option('--scale', 2);

const visit = [
    { name: 'home', lines: ['wait 8'] },
    { name: 'carousel', lines: ['tap 385 100', 'wait 4.1'] },
    { name: 'spa', lines: ['tap 384 512', 'wait 1.2', 'drag 226 138 371 700 2.5', 'drag 516 117 496 760 2', 'wait 2'] },
    { name: 'makeup', lines: ['key back', 'wait 0.8', 'tap 384 450', 'wait 2.2', 'tap 715 512', 'wait 1.1', 'tap 384 512', 'wait 4'] },
    { name: 'dressup', lines: ['key back', 'wait 0.8', 'tap 384 450', 'wait 2.2', 'tap 715 512', 'wait 1.1', 'tap 715 512', 'wait 1.1', 'tap 384 512', 'wait 4'] },
];

/** The pids under `root` (its children, theirs, ...). */
function descendants(root) {
    const table = execFileSync('ps', ['-e', '-o', 'pid=,ppid=,args='], { encoding: 'utf8' }).trim().split('\n')
        .map((line) => /^\s*(\d+)\s+(\d+)\s+(.*)$/.exec(line)).filter(Boolean)
        .map(([, pid, ppid, args]) => ({ pid: Number(pid), ppid: Number(ppid), args }));
    const found = [];
    const walk = (pid) => {
        for (const row of table.filter((entry) => entry.ppid === pid)) {
            found.push(row);
            walk(row.pid);
        }
    };
    walk(root);
    return found;
}

async function kilobytes(file, field) {
    const text = await readFile(file, 'utf8').catch(() => '');
    const match = new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(text);
    return match ? Number(match[1]) : 0;
}

/** The renderer with the most resident memory: the page's (the others are blank or spare). */
async function renderer(browserPid) {
    let best = null;
    for (const row of descendants(browserPid).filter((entry) => entry.args.includes('--type=renderer'))) {
        const rss = await kilobytes(`/proc/${row.pid}/status`, 'VmRSS');
        if (!best || rss > best.rss) {
            best = { pid: row.pid, rss, pss: await kilobytes(`/proc/${row.pid}/smaps_rollup`, 'Pss') };
        }
    }
    return best || { rss: 0, pss: 0 };
}

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted.length % 2 ? sorted[(sorted.length - 1) / 2] : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
};
const mb = (bytes) => (bytes / 1e6).toFixed(1);

await requireSite();
const server = await startServer();
const figures = {};
try {
    for (let round = 0; round < rounds; ++round) {
        const chromium = await launchChromium();
        try {
            const page = await chromium.browser.newPage();
            const { command } = await openGame(page, server.url, { viewport: { ...tablet, deviceScaleFactor: scale } });
            for (const stop of visit) {
                for (const line of stop.lines) {
                    const answer = await command(line);
                    if (answer !== 'ok') {
                        throw new Error(`${stop.name}: ${line}: ${answer}`);
                    }
                }
                const wasm = await page.evaluate(() => window.Module.HEAPU8.buffer.byteLength);
                const heap = (await page.metrics()).JSHeapUsedSize;
                const process = await renderer(chromium.browser.process().pid);
                const row = (figures[stop.name] ||= { wasm: [], js: [], rss: [], pss: [] });
                row.wasm.push(wasm);
                row.js.push(heap);
                row.rss.push(process.rss * 1024);
                row.pss.push(process.pss * 1024);
            }
        } finally {
            await chromium.close();
        }
    }
} finally {
    await server.stop();
}
console.log(`memory at density ${scale}, ${rounds} rounds (MB, median and range):`);
console.log('| screen | WebAssembly | JS heap | renderer RSS | renderer PSS |');
console.log('|---|---|---|---|---|');
for (const [name, row] of Object.entries(figures)) {
    const cell = (values) => `${mb(median(values))} (${mb(Math.min(...values))}-${mb(Math.max(...values))})`;
    console.log(`| ${name} | ${cell(row.wasm)} | ${cell(row.js)} | ${cell(row.rss)} | ${cell(row.pss)} |`);
}
