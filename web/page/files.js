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
  const decoded = [];       // the PNGs of the command being run, as the browser decodes them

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

  // The files of a drop or of the file input, each by the last component of
  // its name, into SPRITES; one that cannot go there is said, and the others
  // still go.
  async function add(fileList) {
    const names = [], refused = [];
    if (!FS.analyzePath(`${root}/SPRITES`).exists) FS.mkdir(`${root}/SPRITES`);
    for (const file of fileList) {
      const { name, refusal } = usableName(file.name);
      const path = `${root}/SPRITES/${name}`;
      const found = name && FS.analyzePath(path);
      const why = refusal || (found.exists && FS.isDir(found.object.mode) ? 'un dossier porte ce nom' : '');
      if (why) {
        refused.push(`« ${file.name} » (${why})`);
        continue;
      }
      try {
        FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
      } catch {
        refused.push(`« ${file.name} » (illisible ou impossible à écrire)`);
        continue;
      }
      const given = name === file.name ? '' : ` (donné comme « ${file.name} »)`;
      names.push(`${name}${found.exists ? ' (remplacé)' : ''}${given}`);
    }
    const said = [];
    if (names.length) said.push(`Ajouté à SPRITES : ${names.join(', ')}`);
    if (refused.length) said.push(`Refusé : ${refused.join(', ')}`);
    if (said.length) say(said.join(' ; '));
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

  // Whether `path`, as a command takes it from the folder, names the folder
  // or a folder inside it. The page's file system has no links: the path
  // resolves by its components alone.
  function holds(path) {
    const parts = [];
    for (const part of (path.startsWith('/') ? path : `${root}/${path}`).split('/')) {
      if (part === '..') parts.pop();
      else if (part !== '' && part !== '.') parts.push(part);
    }
    const resolved = `/${parts.join('/')}`;
    return resolved === root || resolved.startsWith(`${root}/`);
  }

  function isPng(bytes) {
    return pngSignature.every((b, i) => bytes[i] === b);
  }

  function same(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // The PNGs among `named` ({path in the folder, whole}) in the browser's
  // decoder, for the command that names them: the module has no PNG decoder
  // of its own (host/png_in_page.cpp). Only those whose IHDR gives a size the
  // command may take, `whole` for a picture that must be one frame; the
  // others are refused by the command from their size. Until release().
  async function decode(named) {
    const uses = new Map();  // a file named twice is decoded when either use may take it
    for (const { path, whole } of named) uses.set(path, (uses.get(path) ?? true) && whole);
    for (const [path, onScreen] of uses) {
      const bytes = readIfThere(`${root}/${path}`);
      if (!bytes || !isPng(bytes) || decoded.some((d) => same(bytes, d.bytes))) continue;
      const size = headerSize(bytes);
      if (!size) continue;
      if (!Module._sprite12_png_decodable(size.width, size.height, onScreen ? 1 : 0)) {
        decoded.push({ bytes, withheld: true });
        continue;
      }
      decoded.push({ bytes, picture: await decodePng(bytes) });
    }
  }

  // The decoded pixels, once the command has them.
  function release() {
    decoded.length = 0;
  }

  function readIfThere(path) {
    try {
      return FS.isFile(FS.stat(path).mode) ? FS.readFile(path) : null;
    } catch {
      return null;
    }
  }

  // Module.page.pngPixels: the RGBA of the PNG of `length` bytes at `bytes`
  // copied to `rgba`: 1; 2 when it was kept from the decoder, being too
  // large for the command; else 0.
  function pngPixels(bytes, length, rgba, width, height) {
    const file = Module.HEAPU8.subarray(bytes, bytes + length);
    const found = decoded.find((d) => same(file, d.bytes));
    if (found?.withheld) return 2;
    if (!found?.picture || found.picture.width !== width || found.picture.height !== height) return 0;
    Module.HEAPU8.set(found.picture.rgba, rgba);
    return 1;
  }

  return { open, add, empty, refresh, holds, decode, release, pngPixels, files, onChange };
}

// A dropped file's name as the folder takes it, its last component (a path
// from the drop, a Windows one too, stays outside): `name`, or the `refusal`
// of a name that names no file of its own or would be hidden.
function usableName(given) {
  const name = given.split(/[\\/]/).pop();
  if (name === '') return { refusal: 'nom vide' };
  if (name === '.' || name === '..') return { refusal: 'pas un nom de fichier' };
  if (name.startsWith('.')) return { refusal: 'un nom qui commence par un point serait caché' };
  return { name };
}

// Width and height as the IHDR chunk that opens a PNG gives them; null when
// it does not open with one.
function headerSize(bytes) {
  if (bytes.length < 24 || String.fromCharCode(...bytes.subarray(12, 16)) !== 'IHDR') return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, 24);
  return { width: view.getUint32(16), height: view.getUint32(20) };
}

// The browser's own PNG decoder: 8-bit RGBA, the file's colour profile and
// gamma ignored, as libpng's reading does; null when it cannot decode it.
async function decodePng(bytes) {
  try {
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                           { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    const { width, height } = bitmap;
    const canvas = new OffscreenCanvas(width, height);
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.drawImage(bitmap, 0, 0);
    bitmap.close();
    return { width, height, rgba: context.getImageData(0, 0, width, height).data };
  } catch {
    return null;
  }
}
