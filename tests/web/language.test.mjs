// The page speaks the family's language: "?lang=" first, then navigator.languages, chosen by the
// game's own chooser; <html lang dir> follow it, the page's cards say its words, the game's dump
// names it, and the grown-up screens are drawn by the same text stack as on the desktop (the exit
// dialog in French and in Arabic, shot in the browser, is the desktop runner's shot of the same
// step: a few dozen edge pixels of the words may be one level apart, nothing more; the pixel font,
// or words of another language, would differ in thousands of pixels by far more).
//
// LUMI_RUNNER names the desktop runner (default build/release/platform/lumirelle) and
// LUMI_NATIVE_ASSETS its pictures (default build/release/resources).
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtemp, readFile, rm, stat, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test, before, after } from 'node:test';
import { launchChromium, openGame, repo, requireSite, seconds, startServer } from './helpers.mjs';
import { readPng, writePng } from './png.mjs';

const runner = process.env.LUMI_RUNNER || path.join(repo, 'build', 'release', 'platform', 'lumirelle');
const nativeAssets = process.env.LUMI_NATIVE_ASSETS || path.join(repo, 'build', 'release', 'resources');

let server;
let chromium;
let folder;

before(async () => {
    await requireSite();
    folder = await mkdtemp(path.join(os.tmpdir(), 'lumirelle-language-'));
    server = await startServer();
    chromium = await launchChromium();
});

after(async () => {
    await chromium?.close();
    await server?.stop();
    if (folder) {
        await rm(folder, { recursive: true, force: true });
    }
});

/** A page whose navigator.languages is `languages` (null: the browser's own). */
async function pageWith(languages) {
    const page = await chromium.browser.newPage();
    if (languages) {
        await page.evaluateOnNewDocument((list) => {
            Object.defineProperty(navigator, 'languages', { get: () => list });
            Object.defineProperty(navigator, 'language', { get: () => list[0] });
        }, languages);
    }
    return page;
}

/** What the page says and is, once the game runs: its language, direction and words. */
async function pageWords(page) {
    return page.evaluate(() => {
        window.Module.lumirelleHost.offerLink('https://example.org/');
        const card = document.getElementById('link-card');
        const words = {
            lang: document.documentElement.lang,
            dir: document.documentElement.dir,
            loadingLabel: document.getElementById('loading').getAttribute('aria-label'),
            start: document.getElementById('start').getAttribute('aria-label'),
            open: document.getElementById('link-open').textContent,
            cancel: document.getElementById('link-cancel').textContent,
            card: card.getAttribute('aria-label'),
        };
        document.getElementById('link-cancel').click();
        return words;
    });
}

const cases = [
    {
        name: '?lang=fr',
        query: '?script&lang=fr',
        languages: ['en-US', 'en'],
        expected: {
            game: 'fr', lang: 'fr', dir: 'ltr', loadingLabel: 'Chargement…', start: 'Touchez pour jouer',
            open: 'Ouvrir', cancel: 'Annuler', card: 'Ouvrir une page',
        },
    },
    {
        name: '?lang=ar',
        query: '?script&lang=ar',
        languages: ['en-US', 'en'],
        expected: {
            game: 'ar', lang: 'ar', dir: 'rtl', loadingLabel: 'جارٍ التحميل…', start: 'اضغط للعب',
            open: 'فتح', cancel: 'إلغاء', card: 'فتح صفحة',
        },
    },
    {
        // No "?lang=": the browser's list, its first language the game has words for; Portugal's
        // Portuguese finds Brazil's.
        name: 'navigator.languages pt-PT before de',
        query: '?script',
        languages: ['sw', 'pt-PT', 'de'],
        expected: {
            game: 'pt_BR', lang: 'pt-BR', dir: 'ltr', loadingLabel: 'Carregando…', start: 'Toque para jogar',
            open: 'Abrir', cancel: 'Cancelar', card: 'Abrir uma página',
        },
    },
    {
        // "?lang=" the game has no words for gives way to the browser's list.
        name: '?lang=xx with navigator.languages de',
        query: '?script&lang=xx',
        languages: ['de-AT'],
        expected: {
            game: 'de', lang: 'de', dir: 'ltr', loadingLabel: 'Wird geladen …', start: 'Zum Spielen tippen',
            open: 'Öffnen', cancel: 'Abbrechen', card: 'Seite öffnen',
        },
    },
    {
        name: 'nothing the game speaks',
        query: '?script',
        languages: ['sw', 'fi'],
        expected: {
            game: 'en', lang: 'en', dir: 'ltr', loadingLabel: 'Loading…', start: 'Tap to play',
            open: 'Open', cancel: 'Cancel', card: 'Open a page',
        },
    },
];

for (const c of cases) {
    test(`the page in the language of ${c.name}`, async () => {
        const page = await pageWith(c.languages);
        try {
            const game = await openGame(page, server.url, { query: c.query });
            const dump = await game.dump();
            const { game: language, ...words } = c.expected;
            assert.equal(dump.game.language, language, 'the dump names the language the game speaks');
            assert.deepEqual(await pageWords(page), words);
        } finally {
            await page.close();
        }
    });
}

/** The desktop runner's headless shot at density 2 after `lines`, in `language`. */
async function nativeShot(lines, language) {
    await stat(runner).catch(() => {
        throw new Error(`no desktop runner at ${runner}: build the lumirelle target (or set LUMI_RUNNER)`);
    });
    const shot = path.join(folder, `native-${language}.png`);
    const child = spawn(runner, ['--headless', '--density', '2', '--seed', '1', '--lang', language, '--data-dir',
        path.join(folder, `native-data-${language}`), '--assets', nativeAssets, '--script', '-'],
    { stdio: ['pipe', 'pipe', 'pipe'] });
    let errors = '';
    child.stderr.setEncoding('utf8');
    child.stderr.on('data', (text) => { errors += text; });
    child.stdout.resume();
    child.stdin.end([...lines, `shot ${shot}`, 'quit', ''].join('\n'));
    let timer;
    const bound = new Promise((_, reject) => {
        timer = setTimeout(() => {
            child.kill('SIGKILL');
            reject(new Error('the desktop runner did not end within 120 s'));
        }, 120 * seconds);
    });
    const [code] = await Promise.race([once(child, 'exit'), bound]).finally(() => clearTimeout(timer));
    assert.equal(code, 0, `the desktop runner ended with ${code}: ${errors}`);
    return readFile(shot);
}

async function pageShot(page, lines, language) {
    const { command, dump } = await openGame(page, server.url, { query: `?script&lang=${language}` });
    for (const line of lines) {
        assert.equal(await command(line), 'ok', line);
    }
    const state = await dump();
    assert.equal(await command('shot /data/language.png'), 'ok');
    const base64 = await page.evaluate(() => {
        const bytes = window.lumirelle.readFile('/data/language.png');
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) {
            text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        }
        return btoa(text);
    });
    return { state, png: Buffer.from(base64, 'base64') };
}

for (const language of ['fr', 'ar']) {
    test(`the exit dialog in ${language} is drawn in the browser as on the desktop`, async () => {
        const lines = ['wait 8', 'key back', 'wait 1'];
        const page = await pageWith(null);
        let web;
        try {
            const { state, png } = await pageShot(page, lines, language);
            assert.equal(state.game.language, language);
            web = readPng(png);
        } finally {
            await page.close();
        }
        const native = readPng(await nativeShot(lines, language));
        assert.deepEqual([web.width, web.height], [native.width, native.height]);

        let differing = 0;
        let largest = 0;
        const difference = Buffer.alloc(native.rgba.length);
        for (let i = 0; i < native.rgba.length; i += 4) {
            const same = native.rgba.readUInt32BE(i) === web.rgba.readUInt32BE(i);
            if (!same) {
                ++differing;
                for (let c = 0; c < 4; ++c) {
                    largest = Math.max(largest, Math.abs(native.rgba[i + c] - web.rgba[i + c]));
                }
            }
            difference[i] = same ? native.rgba[i] >> 2 : 255;
            difference[i + 1] = same ? native.rgba[i + 1] >> 2 : 0;
            difference[i + 2] = same ? native.rgba[i + 2] >> 2 : 0;
            difference[i + 3] = 255;
        }
        const keep = process.env.LUMI_WEB_SHOTS || (differing > 0 ? os.tmpdir() : '');
        if (keep) {
            await writeFile(path.join(keep, `exit-${language}-web.png`), writePng(web.width, web.height, web.rgba));
            await writeFile(path.join(keep, `exit-${language}-native.png`),
                writePng(native.width, native.height, native.rgba));
            await writeFile(path.join(keep, `exit-${language}-difference.png`),
                writePng(native.width, native.height, difference));
        }
        const where = `the difference is in ${path.join(keep, `exit-${language}-difference.png`)}`;
        assert.ok(largest <= 1, `pixels differ by up to ${largest} levels; ${where}`);
        assert.ok(differing <= 100, `${differing} of ${native.width * native.height} pixels differ; ${where}`);
    });
}
