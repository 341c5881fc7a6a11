// A family's first visit on a slow line: headless Chromium's network emulation (10 Mbit/s each
// way, 40 ms latency, no cache, no worker, no stored settings), a tablet held upright (810 x 1080
// CSS pixels at 2 device pixels: the game draws at density 2), the game playing in real time.
// Timed from the navigation's start:
//   paint     the first contentful paint (the loading card's words, or any picture)
//   picture   the loading card's splash picture in (its response's end; the baseline has none)
//   largest   the largest contentful paint
//   frame     the game's first frame on the canvas
//   touches   the home screen showing with touches let through (nothing of the next screen
//             still coming)
//   all       every package in
// and the bytes the page downloaded before the first picture and in all (transfer sizes, so
// compressed as the server sent them). Rounds alternate between the site measured and the
// baseline site (LUMI_WEB_BASELINE, optional: an earlier build, which may lack some of these
// marks); prints the median and the range of each.
//
//   LUMI_WEB_SITE=<site> [LUMI_WEB_BASELINE=<site>] node bench/web/measure-stream.mjs [--rounds 5]
import { launchChromium, requireSite, seconds, site, startServer } from '../../tests/web/helpers.mjs';

const option = (name, fallback) => {
    const at = process.argv.indexOf(name);
    return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const rounds = Math.max(5, option('--rounds', 5));
const megabits = option('--megabits', 10);
const latency = option('--latency', 40);
const viewport = { width: 810, height: 1080, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const baseline = process.env.LUMI_WEB_BASELINE || '';

/** One first visit to `url`; resolves with its marks (ms) and bytes. */
async function visit(url) {
    const chromium = await launchChromium();
    try {
        const page = await chromium.browser.newPage();
        await page.setViewport(viewport);
        await page.evaluateOnNewDocument(() => {
            window.streamMarks = { paints: {}, largest: null, touches: null };
            new PerformanceObserver((list) => {
                for (const entry of list.getEntries()) {
                    window.streamMarks.paints[entry.name] = entry.startTime;
                }
            }).observe({ type: 'paint', buffered: true });
            new PerformanceObserver((list) => {
                for (const entry of list.getEntries()) {
                    window.streamMarks.largest = entry.startTime;
                }
            }).observe({ type: 'largest-contentful-paint', buffered: true });
            const homeTakesTouches = () => {
                const packages = window.lumirellePackages;
                if (window.streamMarks.touches === null && window.lumirelleScreen === 'Main_Screen' &&
                    (!packages || packages.held === false)) {
                    window.streamMarks.touches = performance.now();
                }
            };
            window.addEventListener('lumirelle-screen', homeTakesTouches);
            setInterval(homeTakesTouches, 20);
        });
        const cdp = await page.createCDPSession();
        await cdp.send('Network.enable');
        await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
        await cdp.send('Network.emulateNetworkConditions', { offline: false, latency,
            downloadThroughput: megabits * 1e6 / 8, uploadThroughput: megabits * 1e6 / 8 });
        // The splash and slide-ins take their time: the home screen shows some 8 s into the game.
        await page.goto(`${url}index.html`, { waitUntil: 'load', timeout: 300 * seconds });
        await page.waitForFunction(() => window.lumirelle !== undefined && window.lumirelle.timings.firstFrame !== null,
            { timeout: 300 * seconds, polling: 20 });
        const everything = await page.evaluate(() => (window.lumirellePackages && window.lumirellePackages.downloaded
            ? window.lumirellePackages.downloaded.then(() => performance.now()) : performance.now()));
        await page.waitForFunction(() => window.lumirelleScreen === undefined || window.streamMarks.touches !== null,
            { timeout: 300 * seconds, polling: 50 });
        return await page.evaluate((allIn) => {
            const marks = window.streamMarks;
            const paint = marks.paints['first-contentful-paint'] ?? null;
            const resources = performance.getEntriesByType('resource');
            const splash = resources.find((entry) => /\/loading(@2x)?\.png$/.test(entry.name));
            const picture = splash ? splash.responseEnd : null;
            const navigation = performance.getEntriesByType('navigation')[0];
            const sum = (entries) => entries.reduce((total, entry) => total + (entry.transferSize || 0), 0);
            const firstPicture = picture ?? paint;
            const before = firstPicture === null ? 0
                : sum(resources.filter((entry) => entry.responseEnd <= firstPicture)) + (navigation ? navigation.transferSize : 0);
            return {
                paint, picture, largest: marks.largest, frame: window.lumirelle.timings.firstFrame, touches: marks.touches,
                all: allIn, bytesBeforePicture: before, bytesInAll: sum(resources) + (navigation ? navigation.transferSize : 0),
            };
        }, everything);
    } finally {
        await chromium.close();
    }
}

const median = (values) => {
    const sorted = values.filter((value) => value !== null).sort((a, b) => a - b);
    if (!sorted.length) {
        return null;
    }
    return sorted.length % 2 ? sorted[(sorted.length - 1) / 2] : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
};

await requireSite();
const sites = [{ name: 'this build', root: site }];
if (baseline) {
    await requireSite(baseline);
    sites.push({ name: 'baseline', root: baseline });
}
const servers = [];
for (const entry of sites) {
    servers.push(await startServer({ root: entry.root }));
}
const results = sites.map(() => []);
try {
    for (let round = 0; round < rounds; ++round) {
        for (let i = 0; i < sites.length; ++i) {
            results[i].push(await visit(servers[i].url));
        }
    }
} finally {
    for (const server of servers) {
        await server.stop();
    }
}
console.log(`first visit, ${megabits} Mbit/s, ${latency} ms, ${viewport.width} x ${viewport.height} at ` +
    `${viewport.deviceScaleFactor}, ${rounds} rounds interleaved (median, range):`);
console.log('| site | first paint s | picture s | largest s | first frame s | home takes touches s | all packages s | ' +
    'MB before the picture | MB in all |');
console.log('|---|---|---|---|---|---|---|---|---|');
for (let i = 0; i < sites.length; ++i) {
    const cell = (key, scale, digits) => {
        const values = results[i].map((result) => result[key]).filter((value) => value !== null);
        if (!values.length) {
            return '-';
        }
        const f = (value) => (value / scale).toFixed(digits);
        return `${f(median(values))} (${f(Math.min(...values))}-${f(Math.max(...values))})`;
    };
    console.log(`| ${sites[i].name} | ${cell('paint', 1000, 2)} | ${cell('picture', 1000, 2)} | ${cell('largest', 1000, 2)} | ${cell('frame', 1000, 2)} | ` +
        `${cell('touches', 1000, 2)} | ${cell('all', 1000, 2)} | ${cell('bytesBeforePicture', 1e6, 2)} | ${cell('bytesInAll', 1e6, 2)} |`);
}
