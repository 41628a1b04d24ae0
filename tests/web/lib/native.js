// The native program on a copy of the samples: the oracle the page is held to.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { readIndexedPng } from './png.js';

export const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const binary = process.env.SPRITE12_BIN || path.join(repository, 'build', 'sprite12');

// A fresh folder holding a copy of the samples' SPRITES, and `extra` files
// ({name: bytes}) beside them.
export function sampleFolder(extra = {}) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'sprite12-web-'));
  fs.cpSync(path.join(repository, 'SPRITES'), path.join(folder, 'SPRITES'), { recursive: true });
  for (const [name, bytes] of Object.entries(extra)) fs.writeFileSync(path.join(folder, 'SPRITES', name), bytes);
  return folder;
}

export function run(folder, args) {
  const result = spawnSync(binary, args, { cwd: folder, encoding: 'buffer' });
  if (result.error) throw result.error;
  return { status: result.status, out: result.stdout.toString(), errors: result.stderr.toString() };
}

// The screen the headless run shows once `keys` are pressed and it waits for
// the next key (status 3).
export function screenAfter(keys, extra = {}) {
  const folder = sampleFolder(extra);
  const shot = path.join(folder, 'shot.png');
  const { status, errors } = run(folder, ['--headless', '--keys', keys, '--screenshot', shot]);
  if (status !== 3) throw new Error(`native run of ${keys}: status ${status} ${errors}`);
  const png = readIndexedPng(fs.readFileSync(shot));
  fs.rmSync(folder, { recursive: true });
  return png;
}

// A native run with `args` in `folder`, and the files it adds to SPRITES there
// ({path in the folder: bytes}).
export function runAdding(folder, args) {
  const sprites = path.join(folder, 'SPRITES');
  const before = new Set(fs.readdirSync(sprites));
  const result = run(folder, args);
  const added = {};
  for (const name of fs.readdirSync(sprites))
    if (!before.has(name)) added[`SPRITES/${name}`] = fs.readFileSync(path.join(sprites, name));
  return { ...result, added };
}
