// The user's folder: an in-memory file system that the browser keeps in its
// IndexedDB between visits, first filled with the samples' SPRITES. Files
// come in through the file picker or a drop on the page and go out through
// download links.
export const root = '/sprite12';
const samples = '/exemples/SPRITES';
const pngSignature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const temporary = /(^|\/)\.sprite12-/;  // a safe write not yet renamed

export function createFolder(Module, say) {
  const FS = Module.FS;
  let saving = Promise.resolve();
  let kept = true;  // whether the browser's storage takes the folder
  let shown = '';   // the listing last shown
  let links = [];
  const known = new Set();  // the files of the listing before the last change
  const decoded = [];       // PNG files as the browser decodes them

  function sync(populate) {
    return new Promise((resolve) => FS.syncfs(populate, (error) => {
      if (error && kept) {
        kept = false;
        say("Ce navigateur ne garde pas le dossier : il sera perdu en quittant la page.");
      }
      resolve();
    }));
  }

  // After each change: saving one after the other, never two at once.
  function save() {
    saving = saving.then(() => sync(false));
    return saving;
  }

  function walk(folder, visit) {
    for (const name of FS.readdir(folder)) {
      if (name === '.' || name === '..') continue;
      const path = `${folder}/${name}`;
      const stat = FS.stat(path);
      if (FS.isDir(stat.mode)) walk(path, visit);
      else visit(path, stat);
    }
  }

  function files() {
    const list = [];
    walk(root, (path, stat) => {
      if (!temporary.test(path)) list.push({ path: path.slice(root.length + 1), size: stat.size, time: stat.mtime.getTime() });
    });
    return list.sort((a, b) => a.path.localeCompare(b.path));
  }

  function fillWithSamples() {
    FS.mkdir(`${root}/SPRITES`);
    for (const name of FS.readdir(samples))
      if (name !== '.' && name !== '..') FS.writeFile(`${root}/SPRITES/${name}`, FS.readFile(`${samples}/${name}`));
  }

  function removeAll(folder) {
    for (const name of FS.readdir(folder)) {
      if (name === '.' || name === '..') continue;
      const path = `${folder}/${name}`;
      if (FS.isDir(FS.stat(path).mode)) {
        removeAll(path);
        FS.rmdir(path);
      } else {
        FS.unlink(path);
      }
    }
  }

  const listeners = [];
  // `listener` has the listing now and after every change.
  function onChange(listener) {
    listeners.push(listener);
    listener(files());
  }

  // The listing on the page, when the folder changed since it was last shown:
  // true when it did, and the folder is then saved.
  function refresh() {
    const list = files();
    const listing = JSON.stringify(list);
    if (listing === shown) return false;
    const first = shown === '';
    shown = listing;
    for (const url of links) URL.revokeObjectURL(url);
    links = [];
    const ul = document.getElementById('fichiers');
    ul.replaceChildren();
    for (const file of list) {
      const li = document.createElement('li');
      const a = document.createElement('a');
      const url = URL.createObjectURL(new Blob([FS.readFile(`${root}/${file.path}`)], { type: 'application/octet-stream' }));
      links.push(url);
      a.href = url;
      a.download = file.path.split('/').pop();
      a.textContent = file.path;
      a.dataset.path = file.path;
      li.append(a, ` (${file.size.toLocaleString('fr-FR')} octets)`);
      if (!first && !known.has(`${file.path}:${file.time}`)) li.className = 'nouveau';
      ul.append(li);
    }
    known.clear();
    for (const file of list) known.add(`${file.path}:${file.time}`);
    for (const listener of listeners) listener(list);
    if (!first) save();
    return true;
  }

  async function open() {
    FS.mkdir(root);
    FS.mount(FS.filesystems.IDBFS, {}, root);
    await sync(true);
    if (FS.readdir(root).length === 2) {
      fillWithSamples();
      await sync(false);
    }
    FS.chdir(root);
    refresh();
  }

  async function add(fileList) {
    const names = [];
    if (!FS.analyzePath(`${root}/SPRITES`).exists) FS.mkdir(`${root}/SPRITES`);
    for (const file of fileList) {
      const path = `${root}/SPRITES/${file.name}`;
      const replaced = FS.analyzePath(path).exists;
      FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
      names.push(replaced ? `${file.name} (remplacé)` : file.name);
    }
    if (names.length) say(`Ajouté à SPRITES : ${names.join(', ')}`);
    refresh();
    await saving;
  }

  async function empty() {
    removeAll(root);
    fillWithSamples();
    refresh();
    await saving;
    say('Le dossier est vidé : il ne reste que les exemples.');
  }

  function isPng(bytes) {
    return pngSignature.every((b, i) => bytes[i] === b);
  }

  function same(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // Every PNG of the folder in the browser's decoder, before a command reads
  // one: the module has no PNG decoder of its own (host/png_in_page.cpp).
  async function decodePngs() {
    const pngs = [];
    walk(root, (path) => {
      const bytes = FS.readFile(path);
      if (isPng(bytes)) pngs.push(bytes);
    });
    const still = decoded.filter((d) => pngs.some((bytes) => same(bytes, d.bytes)));
    decoded.length = 0;
    decoded.push(...still);
    for (const bytes of pngs) {
      if (decoded.some((d) => same(bytes, d.bytes))) continue;
      decoded.push({ bytes, picture: await decodePng(bytes) });
    }
  }

  // Module.page.pngPixels: the RGBA of the PNG of `length` bytes at `bytes`.
  function pngPixels(bytes, length, rgba, width, height) {
    const file = Module.HEAPU8.subarray(bytes, bytes + length);
    const found = decoded.find((d) => d.picture && same(file, d.bytes));
    if (!found || found.picture.width !== width || found.picture.height !== height) return false;
    Module.HEAPU8.set(found.picture.rgba, rgba);
    return true;
  }

  return { open, add, empty, refresh, decodePngs, pngPixels, files, onChange };
}

// The browser's own PNG decoder: 8-bit RGBA, the file's colour profile and
// gamma ignored, as libpng's reading does; null when it cannot decode it.
async function decodePng(bytes) {
  try {
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                           { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.drawImage(bitmap, 0, 0);
    const { data } = context.getImageData(0, 0, bitmap.width, bitmap.height);
    return { width: bitmap.width, height: bitmap.height, rgba: data };
  } catch {
    return null;
  }
}
