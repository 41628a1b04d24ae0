// The SCREEN 12 picture on the page's canvas: 640x480 indices through the 16
// colour registers, at the largest whole scale of device pixels that fits the
// window, without smoothing.
const width = 640, height = 480;

export function createScreen(canvas) {
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(width, height);
  const texels = new Uint32Array(image.data.buffer);
  // What the page shows, as the machine gave it: for sprite12.screen().
  const indices = new Uint8Array(width * height);
  const colours = new Uint8Array(48);

  // `pixels`: the machine's 640x480 indices; `rgb`: 16 colours of 3 bytes;
  // the cursor of line entry in text cell (row, column), none when row is 0.
  function show(pixels, rgb, row, column) {
    indices.set(pixels);
    colours.set(rgb);
    const lookup = new Uint32Array(16);
    for (let i = 0; i < 16; ++i)
      lookup[i] = 0xff000000 | colours[3 * i + 2] << 16 | colours[3 * i + 1] << 8 | colours[3 * i];
    for (let i = 0; i < indices.length; ++i) texels[i] = lookup[indices[i] & 15];
    // As the window draws it: a bar over the two lowest pixel rows of the cell.
    if (row >= 1 && row <= 30 && column >= 1 && column <= 80)
      for (let y = (row - 1) * 16 + 14; y < row * 16; ++y) texels.fill(lookup[15], y * width + (column - 1) * 8, y * width + column * 8);
    context.putImageData(image, 0, 0);
  }

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const room = canvas.parentElement.clientWidth;
    const scale = Math.max(1, Math.floor(Math.min(room * ratio / width, window.innerHeight * 0.9 * ratio / height)));
    canvas.style.width = `${width * scale / ratio}px`;
    canvas.style.height = `${height * scale / ratio}px`;
  }
  window.addEventListener('resize', fit);
  fit();

  function snapshot() {
    const palette = [];
    for (let i = 0; i < 16; ++i) palette.push([colours[3 * i], colours[3 * i + 1], colours[3 * i + 2]]);
    return { width, height, indices: indices.slice(), palette };
  }

  return { show, snapshot };
}
