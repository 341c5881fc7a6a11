// Where a browser draw's time goes: the demo's screens (scripts/demo.script) in headless chromium,
// Chrome's own CPU profiler (CDP Profiler.start/stop) around `measure N` on each chosen screen,
// and the functions that took the most of it by self time. A site linked with
// --profiling-funcs names its WebAssembly functions; a release one shows only their numbers.
//
//   LUMI_WEB_SITE=<site> node bench/web/profile-frames.mjs [--density 2] [--draws 100]
//       [--top 15] [screen ...]      (screens by shot name: spa, carousel, home, ...; default all)
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { launchChromium, openGame, repo, requireSite, startServer } from '../../tests/web/helpers.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 ? Number(args.splice(at, 2)[1]) : fallback;
};
const density = option('--density', 2);
const draws = option('--draws', 100);
const top = option('--top', 15);
const wanted = args;

const text = await readFile(path.join(repo, 'scripts', 'demo.script'), 'utf8');
await requireSite();
const server = await startServer();
const chromium = await launchChromium();
try {
    const page = await chromium.browser.newPage();
    const { command } = await openGame(page, server.url,
        { viewport: { width: 768, height: 1024, deviceScaleFactor: density, hasTouch: true, isMobile: true } });
    const session = await page.createCDPSession();
    await session.send('Profiler.enable');
    // One sample every 100 us: a draw of a few milliseconds gets tens of them.
    await session.send('Profiler.setSamplingInterval', { interval: 100 });
    for (const raw of text.split('\n')) {
        const line = raw.replace(/#.*/, '').trim();
        if (!line || line === 'quit') {
            continue;
        }
        const shot = /^shot @SHOTS@\/\d+-(.+)\.png$/.exec(line);
        if (!shot) {
            const answer = await command(line);
            if (answer !== 'ok') {
                throw new Error(`${line}: ${answer}`);
            }
            continue;
        }
        if (wanted.length && !wanted.includes(shot[1])) {
            continue;
        }
        await session.send('Profiler.start');
        const answer = await command(`measure ${draws}`);
        const { profile } = await session.send('Profiler.stop');
        // Self time a function: each sample names the node that was running.
        const byId = new Map(profile.nodes.map((node) => [node.id, node]));
        const selfSamples = new Map();
        for (const id of profile.samples) {
            const frame = byId.get(id).callFrame;
            const name = frame.functionName || `(${frame.url || 'program'})`;
            selfSamples.set(name, (selfSamples.get(name) || 0) + 1);
        }
        const total = profile.samples.length;
        console.log(`\n${shot[1]} at density ${density}: ${answer}`);
        for (const [name, count] of [...selfSamples].sort((a, b) => b[1] - a[1]).slice(0, top)) {
            console.log(`  ${(100 * count / total).toFixed(1).padStart(5)} %  ${name}`);
        }
    }
} finally {
    await chromium.close();
    await server.stop();
}
