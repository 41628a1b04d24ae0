// The page: sprite12's module (sprite12.js, sprite12.wasm) with its screen,
// keyboard, folder and commands, and window.sprite12 for scripts and tests.
import { createCommands } from './commands.js';
import { createFolder } from './files.js';
import { listenKeys } from './keys.js';
import { createPlayer } from './player.js';
import { createScreen } from './screen.js';

const canvas = document.getElementById('ecran');
const status = document.getElementById('etat');
const ending = document.getElementById('fin');
const screen = createScreen(canvas);
const say = (text) => { status.textContent = text; };

// What the program is doing: "chargement", "calcul", "touche" (it waits for
// a key), "pause", "message" (a failure is on the screen), "fini".
let state = 'chargement';
let waiting = null;  // the wait in progress: how to end it
let report = () => {};
let folder;
let player;

function wake() {
  if (!waiting) return;
  const { resolve, timer } = waiting;
  waiting = null;
  clearTimeout(timer);
  state = 'calcul';
  resolve();
}

const Module = {
  page: {
    show(pixels, colours, row, column) {
      screen.show(Module.HEAPU8.subarray(pixels, pixels + 640 * 480), Module.HEAPU8.subarray(colours, colours + 48),
                  row, column);
    },
    // The program waits: the page has its thread until a key or the timer.
    wait(milliseconds, why) {
      folder.refresh();
      return new Promise((resolve) => {
        state = why;
        waiting = { resolve, timer: milliseconds >= 0 ? setTimeout(wake, milliseconds) : undefined };
      });
    },
    title(text) { document.title = text; },
    report(out, errors) { report(out, errors); },
    pngPixels(...args) { return folder.pngPixels(...args); },
  },
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onRuntimeInitialized: start,
};
window.Module = Module;

function withString(text, use) {
  const length = Module.lengthBytesUTF8(text) + 1;
  const pointer = Module._malloc(length);
  Module.stringToUTF8(text, pointer, length);
  try {
    return use(pointer);
  } finally {
    Module._free(pointer);
  }
}

// A press goes to the program only while it runs.
function press(key, ctrl, other) {
  if (state === 'fini' || state === 'chargement') return false;
  if (!withString(key, (pointer) => Module._sprite12_key(pointer, ctrl ? 1 : 0, other ? 1 : 0))) return false;
  wake();
  return true;
}

// A command of the form, run at once, beside the program, which is waiting
// (the export is called as it is: ccall would take it for the program's own
// suspended call).
function command(args) {
  const encoded = args.map((a) => new TextEncoder().encode(a));
  const pointer = Module._malloc(encoded.reduce((n, e) => n + e.length + 1, 0));
  let at = pointer;
  for (const bytes of encoded) {
    Module.HEAPU8.set(bytes, at);
    at += bytes.length;
    Module.HEAPU8[at++] = 0;
  }
  let printed = { out: '', errors: '' };
  // The program's own report, when it ends, is still for the program.
  const programs = report;
  report = (out, errors) => { printed = { out, errors }; };
  try {
    return { status: Module._sprite12_command(pointer, args.length), ...printed };
  } catch (error) {
    // What the module could not end itself (a stack that overflows, say)
    // ends the command as a failing service ends it, in one line; the
    // module may have been left midway, so the next command waits for a
    // new page.
    return { status: 1, out: printed.out,
             errors: `${printed.errors}sprite12 : la commande s'est arrêtée dans la page (${error}) : rechargez la page\n` };
  } finally {
    report = programs;
    Module._free(pointer);
  }
}

async function runProgram() {
  ending.hidden = true;
  state = 'calcul';
  say('Cliquez sur l\'écran pour lui donner le clavier ; ÉCHAP termine le programme.');
  canvas.focus();
  let errors = '';
  report = (out, text) => { errors = text; };
  const code = await Module.ccall('sprite12_run', 'number', [], [], { async: true });
  state = 'fini';
  folder.refresh();
  document.getElementById('fin-texte').textContent =
    code === 0 ? 'Le programme est terminé.' : `Le programme s'est arrêté : ${errors.trim() || `code ${code}`}`;
  ending.hidden = false;
  document.getElementById('recommencer').focus();
}

async function start() {
  folder = createFolder(Module, say);
  await folder.open();
  listenKeys(canvas, press);
  createCommands(folder, command);
  player = createPlayer(Module, folder, command);
  document.getElementById('ajout').addEventListener('change', async (event) => {
    await folder.add(event.target.files);
    event.target.value = '';
  });
  document.getElementById('vider').addEventListener('click', () => {
    if (confirm('Vider le dossier ? Vos images et les fichiers écrits seront effacés ; les exemples reviennent.'))
      folder.empty();
  });
  document.getElementById('recommencer').addEventListener('click', runProgram);
  // A drop anywhere on the page adds its files to the folder.
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('depot');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('depot'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('depot');
    folder.add(event.dataTransfer.files);
  });
  runProgram();
}

window.sprite12 = {
  state: () => state,
  // The picture as the page shows it: 640x480 indices and the 16 registers.
  screen: () => screen.snapshot(),
  files: () => folder.files(),
  // The sprite file played beside the listing: its frames, which one is shown.
  player: () => player.state(),
  showFrame: (k) => player.show(k),
};

const script = document.createElement('script');
script.src = 'sprite12.js';
document.head.append(script);
