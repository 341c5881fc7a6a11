// Measures what a first visit downloads, in headless Chromium: at density 1 (768 x 1024 at 1 device
// pixel a CSS pixel) and at density 2 (the same at 2), from the project's server with gzip and
// without (--no-gzip), each combination once a round, interleaved, over several rounds. Each visit
// is a browser of its own on a new profile: no HTTP cache, no service worker.
//
// Two figures a visit:
// - the page's own downloads until the game has started (window.lumirelle), from Chromium's
//   network events: every response's encodedDataLength (headers and body as they came over the
//   wire), split into the asset packages (.data), the program (.wasm and lumirelle.js) and the rest;
// - everything the server sent on the connection, counted by a small relay between the browser
//   and the server, until the service worker holds what it keeps (window.lumirelleOffline): the
//   worker's own install (revalidations of what the page has, 304s) and its copy of the density-2
//   package, which the network events of the page do not show.
// Prints the median of each with its spread (min-max).
//
//   node tests/web/measure-transfer.mjs [rounds, default 5]
//
// LUMI_WEB_SITE names the site folder (default build/web/site).
import net from 'node:net';
import { launchChromium, requireSite, seconds, startServer } from './helpers.mjs';

const rounds = Math.max(5, Number(process.argv[2] || 5));
const viewports = {
    1: { width: 768, height: 1024, deviceScaleFactor: 1, hasTouch: true, isMobile: true },
    2: { width: 768, height: 1024, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
};

/** A relay on a free port to `target` (http://127.0.0.1:PORT/) counting the bytes the server sends. */
async function startRelay(target) {
    const port = Number(new URL(target).port);
    const counter = { bytes: 0 };
    const relay = net.createServer((client) => {
        const upstream = net.connect(port, '127.0.0.1');
        upstream.on('data', (chunk) => {
            counter.bytes += chunk.length;
        });
        client.pipe(upstream);
        upstream.pipe(client);
        // Each side's end reaches the other through the pipes; an error ends both at once.
        const end = () => {
            client.destroy();
            upstream.destroy();
        };
        client.on('error', end);
        upstream.on('error', end);
    });
    await new Promise((resolve) => relay.listen(0, '127.0.0.1', resolve));
    return { url: `http://127.0.0.1:${relay.address().port}/`, counter, close: () => relay.close() };
}

function kindOf(url) {
    const name = new URL(url).pathname.replace(/^\//, '');
    if (name.endsWith('.data')) {
        return 'packages';
    }
    if (name === 'lumirelle.wasm' || name === 'lumirelle.js') {
        return 'program';
    }
    return 'rest';
}

/** One first visit at `density` through `relay`; the byte counts of its parts. */
async function visit(relay, density) {
    const chromium = await launchChromium();
    try {
        const page = await chromium.browser.newPage();
        await page.setViewport(viewports[density]);
        const session = await page.createCDPSession();
        await session.send('Network.enable');
        const urls = new Map();
        const bytes = { packages: 0, program: 0, rest: 0 };
        session.on('Network.requestWillBeSent', (event) => urls.set(event.requestId, event.request.url));
        session.on('Network.loadingFinished', (event) => {
            const url = urls.get(event.requestId);
            if (url) {
                bytes[kindOf(url)] += event.encodedDataLength;
            }
        });
        const before = relay.counter.bytes;
        await page.goto(`${relay.url}index.html?script`, { waitUntil: 'load', timeout: 120 * seconds });
        await page.waitForFunction(() => window.lumirelle !== undefined, { timeout: 180 * seconds, polling: 50 });
        const page_ = { ...bytes };
        const offline = await page.evaluate(() => window.lumirelleOffline);
        if (offline !== true) {
            throw new Error('the service worker did not take the page');
        }
        // The relay's count settles once the last response has gone through.
        await new Promise((resolve) => setTimeout(resolve, 200));
        return { ...page_, page: page_.packages + page_.program + page_.rest, wire: relay.counter.bytes - before };
    } finally {
        await chromium.close();
    }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mb = (value) => (value / 1e6).toFixed(2);
const spread = (values) => `${mb(median(values))} MB (${mb(Math.min(...values))}-${mb(Math.max(...values))})`;

await requireSite();
const servers = { gzip: await startServer(), plain: await startServer({ extraArgs: ['--no-gzip'] }) };
const relays = { gzip: await startRelay(servers.gzip.url), plain: await startRelay(servers.plain.url) };
const results = {};
try {
    for (let round = 0; round < rounds; ++round) {
        for (const density of [1, 2]) {
            for (const serving of ['gzip', 'plain']) {
                const key = `${density} ${serving}`;
                (results[key] ||= []).push(await visit(relays[serving], density));
            }
        }
    }
} finally {
    for (const relay of Object.values(relays)) {
        relay.close();
    }
    for (const server of Object.values(servers)) {
        await server.stop();
    }
}

console.log(`first visits, ${rounds} rounds, median (min-max); MB = 10^6 bytes`);
for (const density of [1, 2]) {
    for (const serving of ['gzip', 'plain']) {
        const runs = results[`${density} ${serving}`];
        const of = (part) => runs.map((run) => run[part]);
        const share = median(runs.map((run) => run.packages / run.page));
        console.log(`density ${density}, ${serving === 'gzip' ? 'gzip' : 'no gzip'}: page ${spread(of('page'))} ` +
            `(packages ${spread(of('packages'))}, ${(share * 100).toFixed(0)}%; program ${spread(of('program'))}; ` +
            `rest ${spread(of('rest'))}); with the worker's install ${spread(of('wire'))} on the wire`);
    }
    const gz = median(results[`${density} gzip`].map((run) => run.page));
    const plain = median(results[`${density} plain`].map((run) => run.page));
    console.log(`density ${density}: gzip saves ${mb(plain - gz)} MB of the page's ${mb(plain)} MB ` +
        `(${((1 - gz / plain) * 100).toFixed(1)}%)`);
}
