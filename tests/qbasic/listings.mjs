// sprite12's listings run by qbjc through run.mjs, the screen compared with
// what this file's own reader of the .spt and .msk files says PUT draws.
//   node listings.mjs SPRITE12 PICTURE
// Run in a scratch folder; exit status 1 on a failure.
import {execFile, execFileSync} from 'node:child_process';
import {readFileSync, copyFileSync, mkdirSync, writeFileSync} from 'node:fs';
import {basename, dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const [bin, picture] = process.argv.slice(2);
let failures = 0;
const fail = (what) => { console.log(`ÉCHEC : ${what}`); failures += 1; };

// SCREEN 12's image array, read from its public layout: width and height words,
// then per row planes 0 to 3 of INT((W+7)/8) bytes, leftmost pixel in bit 7.
function decode(bytes) {
  const width = bytes.readUInt16LE(0), height = bytes.readUInt16LE(2), rowBytes = (width + 7) >> 3;
  const pixel = (x, y) => {
    let colour = 0;
    for (let plane = 0; plane < 4; ++plane) {
      const at = 4 + (y * 4 + plane) * rowBytes + (x >> 3);
      colour |= ((bytes[at] >> (7 - (x & 7))) & 1) << plane;
    }
    return colour;
  };
  return {width, height, pixel};
}

// The screen after the mask with AND and the sprite with OR at (x, y) on a
// black screen, clipped to 640x480: a map "x,y" -> colour of its pixels not 0.
function expected(sprite, mask, x, y) {
  const pixels = new Map();
  for (let row = 0; row < sprite.height; ++row)
    for (let column = 0; column < sprite.width; ++column) {
      const sx = x + column, sy = y + row;
      if (sx < 0 || sy < 0 || sx > 639 || sy > 479) continue;
      const colour = (0 & mask.pixel(column, row)) | sprite.pixel(column, row);
      if (colour) pixels.set(`${sx},${sy}`, colour);
    }
  return pixels;
}

// The screens the harness dumped: per QbDump, its box and the colours not 0.
function screens(output) {
  const found = [];
  let current = null, y = 0;
  for (const line of output.split('\n')) {
    const box = line.match(/^QBBOX\s+(-?\d+)\s+(-?\d+)/);
    if (box) { current = {x: +box[1], pixels: new Map()}; y = +box[2]; found.push(current); continue; }
    const row = line.match(/^QBROW (\w*)/);
    if (!row || !current) continue;
    [...row[1]].forEach((digit, k) => { if (digit !== '0') current.pixels.set(`${current.x + k},${y}`, parseInt(digit, 16)); });
    y += 1;
  }
  return found;
}

function same(got, want) {
  if (got.size !== want.size) return false;
  for (const [at, colour] of want) if (got.get(at) !== colour) return false;
  return true;
}

// Each run of qbjc takes seconds: four at once, each with its own test file.
const runs = [];
function runListing(listing, lines, files, check) {
  const test = `test${runs.length}.bas`, from = dirname(listing);
  writeFileSync(test, lines.join('\n') + '\n');
  runs.push(() => new Promise((done) => {
    execFile('node', [join(here, 'run.mjs'), listing, test, ...files.map((f) => `${f}=${join(from, f)}`)],
             {encoding: 'utf8', maxBuffer: 1 << 26}, (error, stdout, stderr) => {
      check(error ? `${stdout}\nRUNFAILED ${stderr}` : stdout);
      done();
    });
  }));
}

copyFileSync(picture, basename(picture));
execFileSync(bin, ['convert', '--mask', basename(picture)], {stdio: 'ignore'});
const stem = basename(picture).replace(/\.[^.]*$/, '');
const spt = `${stem}.spt`, msk = `${stem}.msk`;
execFileSync(bin, ['info', '--basic', spt, '-o', 'GAME.BAS']);
execFileSync(bin, ['info', '--data', spt, msk, '-o', 'DATA.BAS']);
// The same sprite in BSAVE files, loaded by BLOAD: drawn as the plain ones.
mkdirSync('bsave');
copyFileSync(basename(picture), join('bsave', basename(picture)));
execFileSync(bin, ['convert', '--mask', '--bsave', basename(picture)], {cwd: 'bsave', stdio: 'ignore'});
execFileSync(bin, ['info', '--basic', spt, '-o', 'BSAVE.BAS'], {cwd: 'bsave'});
const sprite = decode(readFileSync(spt)), mask = decode(readFileSync(msk));
const {width: w, height: h} = sprite;
const name = stem[0].toUpperCase() + stem.slice(1).toLowerCase();
const draw = {
  'GAME.BAS': (x, y) => `AfficheSprite ${x}, ${y}, ${name}Spr(), ${name}Msk(), 0`,
  'bsave/BSAVE.BAS': (x, y) => `AfficheSprite ${x}, ${y}, ${name}Spr(), ${name}Msk(), 0`,
  'DATA.BAS': (x, y) => `PUT (${x}, ${y}), ${name}Msk(0), AND: PUT (${x}, ${y}), ${name}Spr(0), OR`,
};

// Where the sprite goes and what QuickBASIC does there with PUT alone:
// "drawn" (the visible pixels, nothing else) or "illegal" (error 5, nothing).
// AfficheSprite clips, so that it draws the visible pixels everywhere, and
// nothing at all where none is on the screen.
const positions = [
  [100, 50, 'drawn'], [0, 0, 'drawn'], [640 - w, 480 - h, 'drawn'], [0, 480 - h, 'drawn'],
  [-1, 100, 'illegal'], [641 - w, 100, 'illegal'], [100, -1, 'illegal'], [100, 481 - h, 'illegal'],
  [1 - w, 1 - h, 'illegal'], [639, 479, 'illegal'], [-w, 100, 'illegal'], [640, 479, 'illegal'],
  [100, -h, 'illegal'], [1 - w, 479, 'illegal'], [639, 1 - h, 'illegal'],
];
const byAfficheSprite = {'GAME.BAS': true, 'bsave/BSAVE.BAS': true, 'DATA.BAS': false};

for (const [listing, files] of [['GAME.BAS', [spt, msk]], ['DATA.BAS', []], ['bsave/BSAVE.BAS', [spt, msk]]]) {
  const wanted = ([, , want]) => (byAfficheSprite[listing] ? 'drawn' : want);
  // The drawn positions in one run, the screen cleared and dumped after each.
  const drawn = positions.filter((p) => wanted(p) === 'drawn');
  const lines = drawn.flatMap(([x, y]) => ['QbScreen 12', draw[listing](x, y), 'QbDump']);
  runListing(listing, lines, files, (output) => {
    const got = screens(output);
    if (output.includes('RUNFAILED') || output.includes('QBERROR')) fail(`${listing} : ${output.slice(-400)}`);
    drawn.forEach(([x, y], k) => {
      if (!got[k] || !same(got[k].pixels, expected(sprite, mask, x, y))) fail(`${listing} en (${x}, ${y}) : l'écran diffère`);
    });
  });
  for (const [x, y] of positions.filter((p) => wanted(p) === 'illegal')) {
    runListing(listing, ['QbScreen 12', draw[listing](x, y)], files, (edge) => {
      const after = screens(edge).at(-1);
      if (!/Illegal function call\s*\nQBERROR\s+5/.test(edge) || !after || after.pixels.size)
        fail(`${listing} en (${x}, ${y}) : ni « Illegal function call » ni un écran vide (${edge.slice(0, 300)})`);
    });
  }
}

// What ChargeSprite does with a file it cannot load: "silent" (it goes on,
// OPEN FOR BINARY having made a missing file empty) or "refused" (the program
// stops with a message that names the file, or with "File not found", and
// makes nothing). A file past the array is refused as a short one is.
const loads = [['MANQUE.SPT', null, 'refused'], ['COURT.SPT', Buffer.from([w, 0]), 'refused'],
               ['LONG.SPT', Buffer.alloc(2 * 4096 + 64), 'refused']];
for (const [file, bytes, want] of loads) {
  if (bytes) writeFileSync(file, bytes);
  runListing('GAME.BAS', [`ChargeSprite "${file}", ${name}Spr()`, 'PRINT "QBLOADED"'], [spt, msk, ...(bytes ? [file] : [])],
             (output) => {
    const created = output.includes(`QBCREATED ${file}`), went = output.includes('QBLOADED');
    const silent = went && !output.includes('QBERROR') && created === !bytes;
    const refused = !went && !created && (output.includes(file) || /QBERROR\s+53/.test(output));
    if (want === 'silent' ? !silent : !refused) fail(`ChargeSprite "${file}" : pas ${want} (${output.slice(0, 300)})`);
  });
}

await Promise.all(Array.from({length: 4}, async () => { while (runs.length) await runs.shift()(); }));
console.log(failures ? `${failures} échec(s)` : 'listings sous qbjc : tout va bien');
process.exit(failures ? 1 : 0);
