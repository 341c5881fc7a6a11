// What every browser test shares: the project's server on a free port, Debian's chromium through
// puppeteer-core (it downloads no browser), a tablet-shaped page with the game open on it, and
// readers of the state dump. Every wait is for the awaited event itself (a line from the server,
// window.lumirelle, a command's answer), each bounded by a generous wall-clock limit.
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdtemp, rm, stat } from 'node:fs/promises';
import { once } from 'node:events';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '..', '..');
/** LUMI_WEB_SITE names the site folder (default build/web/site, what scripts/web.sh builds). */
export const site = process.env.LUMI_WEB_SITE || path.join(repo, 'build', 'web', 'site');
export const seconds = 1000;
/** A tablet held upright: 768 x 1024 CSS pixels at 2 device pixels each, with touch. */
export const tablet = { width: 768, height: 1024, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

export function chromiumOnPath() {
    try {
        return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
    } catch {
        return '';
    }
}

/** Fails at once, with what to do, when there is no browser build to serve. */
export async function requireSite(root = site) {
    await stat(path.join(root, 'lumirelle.wasm')).catch(() => {
        throw new Error(`no browser build in ${root}: run scripts/web.sh --build-only first`);
    });
}

/**
 * Starts the project's server on a free port (or `port`), with `extraArgs` (as ['--no-gzip']), and
 * resolves with { child, url, stop() } once it prints that it listens.
 */
export async function startServer({ root = site, port = 0, extraArgs = [] } = {}) {
    const child = spawn('python3',
        [path.join(repo, 'platform', 'web', 'serve.py'), '--root', root, '--port', String(port), ...extraArgs],
        { stdio: ['ignore', 'pipe', 'inherit'] });
    let output = '';
    const listening = new Promise((resolve, reject) => {
        child.stdout.setEncoding('utf8');
        child.stdout.on('data', (chunk) => {
            output += chunk;
            const address = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(output);
            if (address) {
                resolve(address[1]);
            }
        });
        child.on('exit', (code) => reject(new Error(`the server ended (status ${code}) before listening`)));
    });
    let timer;
    const timeout = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error('the server did not listen within 30 s')), 30 * seconds);
        timer.unref();
    });
    const url = await Promise.race([listening, timeout]).finally(() => clearTimeout(timer));
    const stop = async () => {
        if (child.exitCode === null && child.signalCode === null) {
            child.kill('SIGTERM');
            await once(child, 'exit');
        }
    };
    return { child, url, stop };
}

/**
 * Launches Debian's chromium headless on a profile folder (a new temporary one unless `profile`
 * names one to keep, as a test that restarts the browser on the same profile does). Resolves with
 * { browser, profile, close() }; close() also removes a temporary profile.
 */
export async function launchChromium({ profile, extraArgs = [] } = {}) {
    const chromium = chromiumOnPath();
    assert.ok(chromium, 'chromium is not on PATH (scripts/web.sh installs Debian\'s chromium)');
    const temporary = !profile;
    const folder = profile || await mkdtemp(path.join(os.tmpdir(), 'lumirelle-chromium-'));
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', `--user-data-dir=${folder}`, ...extraArgs];
    // Chromium's sandbox refuses to start as root; everywhere else it stays on.
    if (process.getuid && process.getuid() === 0) {
        args.push('--no-sandbox');
    }
    const browser = await puppeteer.launch({ executablePath: chromium, headless: false, args, protocolTimeout: 300 * seconds });
    const close = async () => {
        await browser.close().catch(() => {});
        if (temporary) {
            await rm(folder, { recursive: true, force: true });
        }
    };
    return { browser, profile: folder, close };
}

/** The two engines a family's browser may be: each family test runs in both. */
export const browserNames = ['chromium', 'firefox'];

export function firefoxOnPath() {
    try {
        return execFileSync('sh', ['-c', 'command -v firefox-esr'], { encoding: 'utf8' }).trim();
    } catch {
        return '';
    }
}

/**
 * Firefox's settings for a test run: sound plays on Firefox's stand-in sound device (a test
 * machine has no sound card or server, where an audio context never starts; headless Chromium
 * brings a stand-in of its own), and no first-run page or report.
 */
const firefoxTestPrefs = {
    'media.cubeb.force_mock_context': true,
    'browser.aboutwelcome.enabled': false,
    'datareporting.policy.firstRunURL': '',
    'toolkit.telemetry.reportingpolicy.firstRun': false,
};

/**
 * Launches `browser` ('chromium' or 'firefox', Debian's firefox-esr through WebDriver BiDi)
 * headless on a profile folder, a new temporary one unless `profile` names one to keep. Firefox
 * takes `prefs` over the test settings above; Chromium takes `extraArgs`. Resolves with
 * { browser, name, profile, close() }; close() also removes a temporary profile.
 */
export async function launchBrowser({ browser = 'chromium', profile, extraArgs = [], prefs = {} } = {}) {
    if (browser === 'chromium') {
        return { ...(await launchChromium({ profile, extraArgs })), name: 'chromium' };
    }
    assert.equal(browser, 'firefox', `a browser the tests know: ${browser}`);
    const firefox = firefoxOnPath();
    assert.ok(firefox, 'firefox-esr is not on PATH (scripts/web.sh installs Debian\'s firefox-esr)');
    const temporary = !profile;
    const folder = profile || await mkdtemp(path.join(os.tmpdir(), 'lumirelle-firefox-'));
    const launched = await puppeteer.launch({
        browser: 'firefox',
        protocol: 'webDriverBiDi',
        executablePath: firefox,
        headless: true,
        userDataDir: folder,
        extraPrefsFirefox: { ...firefoxTestPrefs, ...prefs },
        protocolTimeout: 300 * seconds,
    });
    const close = async () => {
        await launched.close().catch(() => {});
        if (temporary) {
            await rm(folder, { recursive: true, force: true });
        }
    };
    return { browser: launched, name: 'firefox', profile: folder, close };
}

/**
 * Opens the game on `page` at `url` (with `query`, '?script' by default: the commands drive the
 * clock) and resolves once window.lumirelle exists. Returns { command(line), dump() }.
 */
export async function openGame(page, url, { query = '?script', viewport = tablet } = {}) {
    if (viewport) {
        await page.setViewport(viewport);
    }
    await page.goto(`${url}index.html${query}`, { waitUntil: 'load', timeout: 120 * seconds });
    await page.waitForFunction(() => window.lumirelle !== undefined, { timeout: 180 * seconds, polling: 100 });
    return gameOn(page);
}

/**
 * Resolves once every asset package the page loads has come (the later ones stream in while the
 * game plays; until the next screen's are in, a card over the canvas takes touches and draws a
 * ring in its corner). For a test of touches or of the page's own pixels, not of the streaming.
 */
export async function allPackagesIn(page) {
    await page.waitForFunction(() => window.lumirellePackages !== undefined, { timeout: 60 * seconds, polling: 50 });
    await page.evaluate(() => window.lumirellePackages.downloaded);
    await page.waitForFunction(() => !window.lumirellePackages.held, { timeout: 60 * seconds, polling: 50 });
}

/** The script door of a page the game is open on. */
export function gameOn(page) {
    const command = (line) => page.evaluate((text) => window.lumirelle.command(text), line);
    const dump = async () => JSON.parse(await command('dump -'));
    return { command, dump };
}

/** The node named `name` anywhere under `node` in a state dump, or null. */
export function findNode(node, name) {
    if (node.name === name) {
        return node;
    }
    for (const child of node.children || []) {
        const found = findNode(child, name);
        if (found) {
            return found;
        }
    }
    return null;
}

/** The names of the running scene's screen layers. */
export function screenNames(dump) {
    // The host's watch on the grown-ups' corner stands over every screen and is none of them.
    return (dump.scene.children || []).map((child) => child.name).filter((name) => name !== 'grownUpsCornerHold');
}

/** The middle of a dumped node's box, in design points: "x y" for a tap. */
export function middleOf(node) {
    const [x, y, width, height] = node.box;
    return `${x + width / 2} ${y + height / 2}`;
}

/**
 * The digits of the answer to the parental gate's question, worked out from a state dump as a
 * grown-up works them out ("WHAT IS SEVEN TIMES SIX, AND FOUR TIMES FIVE?" gives [4, 2, 2, 0]);
 * [] when no question is up.
 */
export function gateDigits(dump) {
    const words = ['ZERO', 'ONE', 'TWO', 'THREE', 'FOUR', 'FIVE', 'SIX', 'SEVEN', 'EIGHT', 'NINE'];
    const instruction = findNode(dump.scene, 'gateInstruction');
    if (!instruction || typeof instruction.text !== 'string') {
        return [];
    }
    const asked = /^WHAT IS (\w+) TIMES (\w+), AND (\w+) TIMES (\w+)\?$/.exec(instruction.text.trim());
    if (!asked) {
        return [];
    }
    const numbers = asked.slice(1).map((word) => words.indexOf(word));
    if (numbers.some((number) => number < 0)) {
        return [];
    }
    const first = numbers[0] * numbers[1];
    const second = numbers[2] * numbers[3];
    return [Math.floor(first / 10), first % 10, Math.floor(second / 10), second % 10];
}

/** Passes the parental gate that is up: taps the digits of the two products it asks for, in order. */
export async function passGate(game) {
    const dump = await game.dump();
    const digits = gateDigits(dump);
    assert.equal(digits.length, 4, 'the parental gate is up and asks two products of two digits each');
    for (const digit of digits) {
        const key = findNode(dump.scene, `gateKey${digit}`);
        assert.ok(key, `the gate has a key ${digit}`);
        assert.equal(await game.command(`tap ${middleOf(key)}`), 'ok');
    }
}
