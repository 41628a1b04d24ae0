// The commands for build scripts on the files of the folder: convert with its
// options, palette, which chooses one palette for the files, and info --basic,
// whose lines can be copied or downloaded.
const pictures = /\.(bmp|png)$/i;

export function createCommands(folder, run) {
  const form = document.getElementById('commande');
  const chosen = document.getElementById('choisis');
  const palette = document.getElementById('opt-palette');
  const line = document.getElementById('ligne');
  const output = document.getElementById('sortie');
  const copy = document.getElementById('copier');
  const download = document.getElementById('telecharger');
  const value = (id) => document.getElementById(id).value.trim();
  const checked = (id) => document.getElementById(id).checked;
  let printed = '';  // what the last command printed on its standard output

  // The choices follow the folder, keeping those still there.
  folder.onChange((files) => {
    const before = new Set([...chosen.selectedOptions].map((o) => o.value));
    const paletteBefore = palette.value;
    chosen.replaceChildren();
    palette.replaceChildren(new Option('(par défaut)', ''));
    for (const { path } of files) {
      chosen.append(new Option(path, path, false, before.has(path)));
      if (pictures.test(path)) palette.append(new Option(path, path, false, path === paletteBefore));
    }
  });

  function convertArguments() {
    const args = ['convert'];
    if (checked('opt-mask')) args.push('--mask');
    if (checked('opt-bsave')) args.push('--bsave');
    if (checked('opt-nearest')) args.push('--nearest');
    if (checked('opt-trim')) args.push('--trim');
    for (const [id, option] of [['opt-dither', '--dither'], ['opt-grid', '--grid'], ['opt-tag', '--tag'],
                                ['opt-transparent', '--transparent'], ['opt-key', '--transparent-colour'],
                                ['opt-palette', '--palette'], ['opt-out', '--out']])
      if (value(id)) args.push(option, value(id));
    return args;
  }

  function paletteArguments() {
    const args = ['palette', '-o', value('opt-palette-out')];
    for (const kept of value('opt-keep').split(/\s+/).filter(Boolean)) args.push('--keep', kept);
    for (const [id, option] of [['opt-colours', '--colours'], ['opt-key', '--transparent-colour']])
      if (value(id)) args.push(option, value(id));
    if (checked('opt-verbose')) args.push('--verbose');
    return args;
  }

  // The files a command reads as pictures: those chosen (`whole` when the
  // screen must hold each), and the palette, the one chosen or the folder's
  // own, which the program finds whatever its case.
  function read(files, whole) {
    const palettes = value('opt-palette')
      ? [value('opt-palette')]
      : folder.files().map((f) => f.path).filter((path) => path.toLowerCase() === 'sprites/pal.bmp');
    return [...files.map((path) => ({ path, whole })), ...palettes.map((path) => ({ path, whole: false }))];
  }

  // One command at a time: the pixels decoded for one are freed when it ends.
  let running = Promise.resolve();
  function execute(...command) {
    const next = running.then(() => executeNow(...command));
    running = next.catch(() => {});
    return next;
  }

  async function executeNow(args, downloadName, whole) {
    const files = [...chosen.selectedOptions].map((o) => o.value);
    if (!files.length) {
      line.textContent = 'Choisissez un fichier au moins dans la liste.';
      return;
    }
    // What a command writes stays in the folder: convert's --out, palette's -o.
    for (const [option, what] of [['--out', 'le dossier de sortie'], ['-o', 'la palette']]) {
      const at = args.indexOf(option);
      if (at >= 0 && !folder.holds(args[at + 1])) {
        const where = 'doit être dans le dossier de la page (SPRITES par exemple)';
        line.textContent = `${option} « ${args[at + 1]} » : ${what} ${where}`;
        return;
      }
    }
    args.push('--', ...files);
    line.textContent = `sprite12 ${args.map(quoted).join(' ')}`;
    let ran;
    try {
      await folder.decode(read(files, whole));
      ran = run(args);
    } finally {
      folder.release();
    }
    const { status, out, errors } = ran;
    output.textContent = out + errors + (status === 0 ? '' : `(code de sortie ${status})\n`);
    printed = out;
    copy.disabled = out === '';
    if (download.href) URL.revokeObjectURL(download.href);
    download.hidden = out === '';
    download.removeAttribute('href');
    if (out !== '') {
      download.href = URL.createObjectURL(new Blob([out], { type: 'text/plain;charset=utf-8' }));
      download.download = downloadName;
    }
    folder.refresh();
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    execute(convertArguments(), 'convert.txt', !value('opt-grid'));
  });
  document.getElementById('choisir-palette').addEventListener('click', () => execute(paletteArguments(), 'palette.txt', false));
  document.getElementById('basic').addEventListener('click', () => {
    const args = ['info', '--basic'];
    if (value('opt-palette')) args.push('--palette', value('opt-palette'));
    if (checked('opt-nearest')) args.push('--nearest');
    execute(args, 'sprites.bas', false);
  });
  copy.addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText(printed);
      line.textContent = 'Copié.';
    } catch {
      line.textContent = 'Le navigateur refuse la copie : sélectionnez le texte à la main.';
    }
  });
}

function quoted(arg) {
  return /^[\w./:=-]+$/.test(arg) ? arg : `'${arg.replace(/'/g, "'\\''")}'`;
}
