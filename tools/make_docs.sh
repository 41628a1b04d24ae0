#!/usr/bin/env bash
# Makes the pictures of the README in docs/ from the committed samples:
# docs/menu.png (the program at start-up), docs/conversion.png (choice 4 on
# VAISSEAU.BMP, straightened), docs/over.png (render --over), docs/sheet.png
# (the frames of the PNG sheet PIECE.PNG, each drawn back by render --over) and
# docs/marche.gif (the walk of MARCHE.ASE converted, played back by render
# --animate over a sky).
# $1, optional: the sprite12 binary to use; by default tools/build.sh builds one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ge 1 ]; then
  bin=$(realpath "$1")
else
  bash "$root/tools/build.sh"
  bin=$root/build/sprite12
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/SPRITES" "$work/"
mkdir -p "$root/docs"
cd "$work"

# A headless run whose keys run out while the program waits ends with status 3:
# the screenshot is the screen at that wait.
shot() {
  local status=0
  "$bin" --headless --keys "$1" --screenshot "$2" 2>/dev/null || status=$?
  [ "$status" -eq 3 ] || { echo "make_docs : code $status pour les touches $1" >&2; exit 1; }
}
shot '' "$root/docs/menu.png"
shot '4VAISSEAU{Enter}{Right*2}{Enter}' "$root/docs/conversion.png"

"$bin" convert --mask SPRITES/*.BMP
"$bin" render SPRITES/BALLE.spt --over SPRITES/VAISSEAU.BMP --mask SPRITES/BALLE.msk --at 70,13 --scale 4 \
  -o "$root/docs/over.png"
# The ship over a sky of light cyan (ImageMagick), then each frame of the sheet
# over what the frames before it left, four above the ship's wings, four below.
"$bin" convert --mask --grid 16x16 SPRITES/PIECE.PNG
convert -size 104x54 xc:'#55FFFF' PNG24:ciel.png
"$bin" render SPRITES/VAISSEAU.spt --over ciel.png --mask SPRITES/VAISSEAU.msk --at 2,2 -o fond.png
background=fond.png
for k in 0 1 2 3 4 5 6 7; do
  out=frame$k.png scale=1
  [ "$k" -eq 7 ] && out=$root/docs/sheet.png scale=4
  "$bin" render SPRITES/PIECE.spt --frame "$k" --over "$background" --mask SPRITES/PIECE.msk \
    --at "$((6 + k % 4 * 24)),$((k / 4 * 35 + 1))" --scale "$scale" -o "$out"
  background=$out
done
# The walk converted, then its sprite and mask played back over a sky with a
# strip of ground, as a game draws them.
"$bin" convert --mask --trim SPRITES/MARCHE.ASE
convert -size 40x40 xc:'#55FFFF' -fill '#00AA00' -draw 'rectangle 0,34 39,39' PNG24:pre.png
"$bin" render --animate SPRITES/MARCHE.spt --over pre.png --at 10,4 --scale 4 -o "$root/docs/marche.gif"
echo "docs/menu.png, docs/conversion.png, docs/over.png, docs/sheet.png et docs/marche.gif refaits"
