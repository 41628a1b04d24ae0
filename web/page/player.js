// The frames of a sprite file of the folder played in a small canvas beside
// the listing, as a game draws them over colour 0 (where the AND of the mask
// keeps 0 and the OR of the sprite gives the sprite's colour: the sprite's
// own pixels), each for the duration info --basic gives it, in the colours of
// SPRITES/PAL.BMP, or the 16 standard colours without it.
import { root } from './files.js';

const standard = [
  [0, 0, 0], [0, 0, 42], [0, 42, 0], [0, 42, 42], [42, 0, 0], [42, 0, 42], [42, 21, 0], [42, 42, 42],
  [21, 21, 21], [21, 21, 63], [21, 63, 21], [21, 63, 63], [63, 21, 21], [63, 21, 63], [63, 63, 21], [63, 63, 63]];
const largest = 192;  // the canvas's side at most, in pixels of the page
const defaultMs = 100;

// A 6-bit level as the screen shows it.
const shown = (level) => (level << 2) | (level >> 4);

// The registers: the colour table of a bitmap's `bytes` over the standard colours.
function registers(bytes) {
  const levels = standard.map((c) => [...c]);
  if (!bytes || bytes.length < 18 || bytes[0] !== 0x42 || bytes[1] !== 0x4d) return levels;
  const header = bytes[14] | bytes[15] << 8 | bytes[16] << 16 | bytes[17] << 24;
  const entry = header === 12 ? 3 : 4;
  for (let i = 0, at = 14 + header; i < 16 && at + 2 < bytes.length; ++i, at += entry)
    levels[i] = [bytes[at + 2] >> 2, bytes[at + 1] >> 2, bytes[at] >> 2];
  return levels;
}

// The frames of a file of image arrays of one size back to back, each as its
// colour indices, top row first; nothing when it holds none.
function framesOf(bytes) {
  const word = (i) => bytes[2 * i] | bytes[2 * i + 1] << 8;
  if (bytes.length < 4) return null;
  const width = word(0), height = word(1);
  if (width < 1 || height < 1 || width > 640 || height > 480) return null;
  const row = (width + 7) >> 3, size = 4 + 4 * height * row;
  const frames = [];
  for (let start = 0; start + size <= bytes.length; start += size) {
    if (word(start / 2) !== width || word(start / 2 + 1) !== height) break;
    const pixels = new Uint8Array(width * height);
    for (let y = 0; y < height; ++y)
      for (let plane = 0; plane < 4; ++plane) {
        const at = start + 4 + (4 * y + plane) * row;
        for (let x = 0; x < width; ++x)
          if (bytes[at + (x >> 3)] & (0x80 >> (x & 7))) pixels[y * width + x] |= 1 << plane;
      }
    frames.push(pixels);
  }
  return frames.length ? { width, height, frames } : null;
}

// The durations in ms that `basic` (info --basic of the file) gives its
// `count` frames: after the label of the durations, the ticks, then the ms.
function durationsOf(basic, count) {
  const lines = basic.split('\n');
  const label = lines.findIndex((line) => /^\w+Durees:$/.test(line));
  if (label < 0) return Array(count).fill(defaultMs);
  const values = [];
  for (const line of lines.slice(label + 1)) {
    if (!line.startsWith('DATA ')) break;
    values.push(...line.slice(5).split(',').map(Number));
  }
  const ms = values.slice(count, 2 * count);
  return ms.length === count && ms.every((v) => v > 0) ? ms : Array(count).fill(defaultMs);
}

export function createPlayer(Module, folder, run) {
  const canvas = document.getElementById('anime');
  const caption = document.getElementById('apercu-texte');
  const choice = document.getElementById('apercu-fichier');
  const context = canvas.getContext('2d');
  let played = null;  // { path, width, height, frames, durations, palette, scale }
  let frame = 0, timer, paused = false;
  let known = null;  // each sprite file's time in the last listing

  function read(path) {
    try {
      return Module.FS.readFile(`${root}/${path}`);
    } catch {
      return null;
    }
  }

  function draw() {
    clearTimeout(timer);
    if (!played) {
      canvas.width = canvas.height = 1;
      caption.textContent = 'Aucun sprite à jouer : convertissez une image.';
      return;
    }
    const { width, height, frames, durations, palette, scale } = played;
    const image = context.createImageData(width * scale, height * scale);
    frames[frame].forEach((index, at) => {
      const x = at % width, y = Math.floor(at / width);
      const colour = palette[index].map(shown);
      for (let dy = 0; dy < scale; ++dy)
        for (let dx = 0; dx < scale; ++dx) {
          const p = 4 * ((y * scale + dy) * width * scale + x * scale + dx);
          image.data.set([...colour, 255], p);
        }
    });
    context.putImageData(image, 0, 0);
    caption.textContent = `${played.path} : image ${frame} (de 0 à ${frames.length - 1}), ${durations[frame]} ms` +
                          (paused ? ', en pause (cliquez pour reprendre)' : '');
    if (!paused) timer = setTimeout(() => { frame = (frame + 1) % frames.length; draw(); }, durations[frame]);
  }

  function play(path) {
    const bytes = path && read(path);
    const sheet = bytes && framesOf(bytes);
    played = null;
    if (sheet) {
      const { out } = run(['info', '--basic', '--', path]);
      const pal = folder.files().find((f) => f.path.toLowerCase() === 'sprites/pal.bmp');
      const scale = Math.max(1, Math.floor(largest / Math.max(sheet.width, sheet.height)));
      played = { path, ...sheet, durations: durationsOf(out, sheet.frames.length),
                 palette: registers(pal && read(pal.path)), scale };
      canvas.width = sheet.width * scale;
      canvas.height = sheet.height * scale;
    }
    frame = 0;
    draw();
  }

  // The choice follows the folder; a sprite file just written is played. It
  // is read once the page has its thread back: a listing may change while the
  // program is on its way into a wait, and the command reading the file must
  // not run inside it.
  folder.onChange((files) => {
    const sprites = files.filter((f) => /\.spt$/i.test(f.path));
    const changed = known ? sprites.filter((f) => known.get(f.path) !== f.time) : [];
    known = new Map(sprites.map((f) => [f.path, f.time]));
    const before = choice.value;
    choice.replaceChildren(...sprites.map((f) => new Option(f.path, f.path)));
    const next = changed.length ? changed[changed.length - 1].path
               : sprites.some((f) => f.path === before) ? before : sprites[0]?.path ?? '';
    choice.value = next;
    if (next !== played?.path || changed.length) setTimeout(() => play(next), 0);
  });
  choice.addEventListener('change', () => play(choice.value));
  canvas.addEventListener('click', () => {
    paused = !paused;
    draw();
  });

  return {
    state: () => played && { path: played.path, width: played.width, height: played.height,
                             count: played.frames.length, frame, durations: played.durations, scale: played.scale },
    // Frame k, held there: for the tests.
    show(k) {
      paused = true;
      frame = k;
      draw();
    },
  };
}
