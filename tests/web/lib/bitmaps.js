// 16-colour bitmaps as ImageMagick writes them, for the page to take in as a
// user's own files: the program under test never writes its own fixtures.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

// Six colours in stripes, a width that is no multiple of 8 (the rows of the
// sprite end in padding) and an odd height.
function stripes(width, height) {
  const colours = [[0, 0, 0], [170, 0, 0], [0, 170, 0], [255, 255, 85], [85, 85, 255], [255, 255, 255]];
  const pixels = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x)
      Buffer.from(colours[(Math.floor(x / 3) + Math.floor(y / 2) + (x * y) % 3) % colours.length]).copy(pixels, 3 * (y * width + x));
  return Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), pixels]);
}

// `folder`/`name`: a 21x13 bitmap of 4 bits per pixel from ImageMagick 6.
export function imageMagickBitmap(folder, name) {
  const ppm = path.join(folder, 'stripes.ppm');
  fs.writeFileSync(ppm, stripes(21, 13));
  const bitmap = path.join(folder, name);
  execFileSync('convert', [ppm, '-colors', '16', '-type', 'Palette', `BMP3:${bitmap}`]);
  fs.rmSync(ppm);
  return bitmap;
}
