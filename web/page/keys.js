// The page's keyboard, for the program while its screen has the focus: each
// press goes to the module, which says whether it is a key of the program
// (then the browser does nothing more with it) or a shortcut of the browser.
export function listenKeys(canvas, press) {
  canvas.addEventListener('keydown', (event) => {
    if (event.isComposing) return;
    // AltGr types characters; on some systems it comes as Ctrl+Alt.
    const altGraph = event.getModifierState('AltGraph');
    const ctrl = event.ctrlKey && !altGraph;
    const other = (event.altKey && !altGraph) || event.metaKey;
    if (press(event.key, ctrl, other)) event.preventDefault();
  });
  canvas.addEventListener('pointerdown', () => canvas.focus());
}
