// Debian's Chromium, headless, on the page as tools/serve-web.sh serves it
// on a free loopback port; nothing is downloaded.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { repository } from './native.js';

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser'])
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  throw new Error('chromium is not on PATH (apt-get install chromium)');
}

function serve() {
  const server = spawn('bash', [path.join(repository, 'tools', 'serve-web.sh'), '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (data) => {
      seen += data;
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(seen);
      if (found) resolve({ server, url: found[0] });
    });
    server.on('exit', (code) => reject(new Error(`serve-web.sh ended with ${code}`)));
  });
}

// The page in a fresh profile: its storage starts empty.
export async function openPage() {
  const { server, url } = await serve();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sprite12-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  // Chromium's sandbox refuses to start as root.
  if (process.geteuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium(), userDataDir: profile, args, headless: true });
  const page = await browser.newPage();
  // Key events as a keyboard sends them, characters outside ASCII included.
  const input = await page.createCDPSession();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.setViewport({ width: 1280, height: 1024 });
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'sprite12-downloads-'));
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
  const done = new Map();
  session.on('Browser.downloadWillBegin', (event) => done.set(event.guid, { name: event.suggestedFilename }));
  const finished = [];
  session.on('Browser.downloadProgress', (event) => {
    if (event.state === 'completed' || event.state === 'canceled') finished.push({ ...done.get(event.guid), state: event.state });
  });

  const p = {
    page, url, problems,
    async load() {
      await page.goto(url);
      await p.waiting();
    },
    async reload() {
      await page.reload();
      await p.waiting();
    },
    // Until the program waits for a key.
    async waiting() {
      await page.waitForFunction(() => window.sprite12 && window.sprite12.state() === 'touche', { polling: 20 });
    },
    // The keys of a key script ("4VAISSEAU{Enter}{Right*2}"), each pressed
    // when the program waits for a key, as the headless run presses them.
    async keys(script) {
      await page.focus('#ecran');
      for (const { key, text } of keysOf(script)) {
        await p.waiting();
        const event = { key, text, unmodifiedText: text, windowsVirtualKeyCode: virtualKey(key) };
        await input.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', ...event });
        await input.send('Input.dispatchKeyEvent', { type: 'keyUp', key, windowsVirtualKeyCode: event.windowsVirtualKeyCode });
      }
      await page.waitForFunction(() => ['touche', 'fini'].includes(window.sprite12.state()), { polling: 20 });
    },
    screen: () => page.evaluate(() => {
      const { width, height, indices, palette } = window.sprite12.screen();
      let binary = '';
      for (const i of indices) binary += String.fromCharCode(i);
      return { width, height, indices: btoa(binary), palette };
    }).then((s) => ({ ...s, indices: new Uint8Array(Buffer.from(s.indices, 'base64')) })),
    // The bytes the download link of `file` (its path in the folder) saves.
    async download(file) {
      const before = finished.length;
      await page.click(`#fichiers a[data-path="${file}"]`);
      const deadline = Date.now() + 10000;
      while (finished.length === before && Date.now() < deadline) await new Promise((r) => setTimeout(r, 20));
      const got = finished[before];
      if (!got || got.state !== 'completed') throw new Error(`no download of ${file}`);
      const saved = path.join(downloads, got.name);
      const bytes = fs.readFileSync(saved);
      fs.rmSync(saved);
      return bytes;
    },
    // The folder's files as the page lists them, with a download link each.
    listed: () => page.$$eval('#fichiers a', (links) => links.map((a) => a.dataset.path)),
    // `files` (paths on this machine) through the page's file input, until
    // the page lists them in SPRITES.
    async add(files) {
      const input = await page.$('#ajout');
      await input.uploadFile(...files);
      const names = files.map((f) => `SPRITES/${path.basename(f)}`);
      await page.waitForFunction((names) => names.every((n) => document.querySelector(`#fichiers a[data-path="${n}"]`)),
                                 { polling: 20 }, names);
    },
    // The folder emptied with its button, the confirmation accepted.
    async empty() {
      const accept = (dialog) => dialog.accept();
      page.once('dialog', accept);
      await page.click('#vider');
    },
    // Until the browser's storage holds the files the page lists, and only
    // those: what a reload finds.
    async saved() {
      for (const deadline = Date.now() + 10000; ; await new Promise((r) => setTimeout(r, 20))) {
        const [listed, stored] = [await p.listed(), await storedFiles(page)];
        if (JSON.stringify(listed) === JSON.stringify(stored)) return;
        if (Date.now() > deadline) throw new Error(`the storage holds ${stored}, the page lists ${listed}`);
      }
    },
    async close() {
      await browser.close();
      server.kill();
      fs.rmSync(profile, { recursive: true, force: true });
      fs.rmSync(downloads, { recursive: true, force: true });
    },
  };
  return p;
}

// The files that the folder's IndexedDB database (emscripten's IDBFS, named
// after its mount point) holds, as paths in the folder, sorted as the page
// lists them.
function storedFiles(page) {
  return page.evaluate((root) => new Promise((resolve, reject) => {
    const opening = indexedDB.open(root);
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const db = opening.result;
      const store = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
      const keys = store.getAllKeys(), values = store.getAll();
      values.onerror = () => reject(values.error);
      values.onsuccess = () => {
        db.close();
        const files = keys.result.filter((key, i) => (values.result[i].mode & 0o170000) === 0o100000);
        resolve(files.map((key) => key.slice(root.length + 1)).sort((a, b) => a.localeCompare(b)));
      };
    };
  }), '/sprite12');
}

// Key-script names, as the headless run knows them, and the browser's.
const named = {
  Enter: 'Enter', Esc: 'Escape', Backspace: 'Backspace', Tab: 'Tab', Up: 'ArrowUp', Down: 'ArrowDown',
  Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End', PgUp: 'PageUp', PgDn: 'PageDown',
  Ins: 'Insert', Del: 'Delete',
};
for (let f = 1; f <= 10; ++f) named[`F${f}`] = `F${f}`;

export function keysOf(script) {
  const keys = [];
  for (let at = 0; at < script.length;) {
    if (script[at] === '{') {
      const end = script.indexOf('}', at);
      const [name, count] = script.slice(at + 1, end).split('*');
      if (!named[name]) throw new Error(`no key ${name}`);
      const text = { Enter: '\r', Esc: '\u001b', Backspace: '\b', Tab: '\t' }[name] || '';
      for (let i = 0; i < Number(count || 1); ++i) keys.push({ key: named[name], text });
      at = end + 1;
    } else {
      const ch = String.fromCodePoint(script.codePointAt(at));
      keys.push({ key: ch, text: ch });
      at += ch.length;
    }
  }
  return keys;
}

function virtualKey(key) {
  const codes = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39,
                  ArrowDown: 40, Home: 36, End: 35, PageUp: 33, PageDown: 34, Insert: 45, Delete: 46 };
  if (codes[key]) return codes[key];
  if (/^F\d+$/.test(key)) return 111 + Number(key.slice(1));
  if (/^[a-z0-9]$/i.test(key)) return key.toUpperCase().charCodeAt(0);
  return 0;
}
