// Pictures of the game in a browser, the page's own screenshots as a visitor sees them, on the
// home screen after the splash:
//
//   node tests/web/screenshot.mjs docs/screenshots/browser.png
//       the README's: a landscape tablet's window (1024 x 768 CSS pixels), the 3:4 game
//       letterboxed on its backdrop
//   node tests/web/screenshot.mjs --manifest platform/web
//       the web app manifest's, at the sizes it names: screenshot-narrow.png (an upright tablet,
//       768 x 1024, the game filling it) and screenshot-wide.png (the landscape window above)
//
// LUMI_WEB_SITE names the site folder (default build/web/site).
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { launchChromium, openGame, requireSite, startServer } from './helpers.mjs';

const shapes = {
    narrow: { width: 768, height: 1024, deviceScaleFactor: 1, hasTouch: true, isMobile: true },
    wide: { width: 1024, height: 768, deviceScaleFactor: 1, hasTouch: true, isMobile: true },
};
const outputs = process.argv[2] === '--manifest'
    ? Object.keys(shapes).map((shape) => [shape, path.join(process.argv[3] || '.', `screenshot-${shape}.png`)])
    : [['wide', process.argv[2] || 'browser.png']];

await requireSite();
const server = await startServer();
const chromium = await launchChromium();
try {
    for (const [shape, out] of outputs) {
        const page = await chromium.browser.newPage();
        const { command } = await openGame(page, server.url, { viewport: shapes[shape] });
        if (await command('wait 8') !== 'ok') {
            throw new Error('the page did not play to the home screen');
        }
        await writeFile(out, await page.screenshot({ type: 'png' }));
        await page.close();
        console.log(`wrote ${out}`);
    }
} finally {
    await chromium.close();
    await server.stop();
}
