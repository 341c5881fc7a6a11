// The README's picture of the game in a browser: the page in a landscape tablet's window
// (1024 x 768 CSS pixels), the 3:4 game letterboxed on its backdrop, on the home screen after the
// splash; the page's own screenshot, as a visitor sees it.
//
//   node tests/web/screenshot.mjs docs/screenshots/browser.png
//
// LUMI_WEB_SITE names the site folder (default build/web/site).
import { writeFile } from 'node:fs/promises';
import { launchChromium, openGame, requireSite, startServer } from './helpers.mjs';

const out = process.argv[2] || 'browser.png';
await requireSite();
const server = await startServer();
const chromium = await launchChromium();
try {
    const page = await chromium.browser.newPage();
    const { command } = await openGame(page, server.url,
        { viewport: { width: 1024, height: 768, deviceScaleFactor: 1, hasTouch: true, isMobile: true } });
    if (await command('wait 8') !== 'ok') {
        throw new Error('the page did not play to the home screen');
    }
    await writeFile(out, await page.screenshot({ type: 'png' }));
    console.log(`wrote ${out}`);
} finally {
    await chromium.close();
    await server.stop();
}
