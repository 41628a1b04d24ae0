#!/usr/bin/env bash
# Makes the pictures of the README in docs/ from the committed samples:
# docs/menu.png (the program at start-up), docs/conversion.png (choice 4 on
# VAISSEAU.BMP, straightened), docs/over.png (render --over), docs/sheet.png
# (the frames of the PNG sheet PIECE.PNG, each drawn back by render --over),
# docs/marche.gif (the walk of MARCHE.ASE converted, played back by render
# --animate over a sky) and docs/palette.png (a true-colour sprite, the
# palette chosen for it, and the sprite as the game shows it with each dither).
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

# A true-colour apple drawn by ImageMagick (a radial gradient in a disc, a leaf
# and a stalk, on transparency), the palette chosen for it with black kept for
# the game's background, and the sprite as the game shows it, without dither,
# ordered and diffused, each four times its size.
convert -size 48x48 radial-gradient:'#FFF0A0-#C03010' \
  \( -size 48x48 xc:black -fill white -draw "circle 24,26 24,5" \) -alpha off -compose CopyOpacity -composite \
  \( -size 48x48 xc:none -fill '#2E8B3A' -draw "ellipse 30,6 9,4 0,360" -fill '#5A3A1A' -draw "rectangle 23,2 25,10" \) \
  -compose Over -composite PNG32:pomme.png
"$bin" palette -o pomme.bmp --keep 0=#000000 pomme.png >/dev/null
shown=()
for dither in none ordered diffusion; do
  mkdir "$dither"
  "$bin" convert --mask --out "$dither" --palette pomme.bmp --dither "$dither" pomme.png 2>/dev/null
  "$bin" render "$dither/pomme.spt" --palette pomme.bmp --scale 4 -o "pomme-$dither.png"
  shown+=("pomme-$dither.png")
done
convert \( pomme.png -background black -flatten -filter point -resize 400% \) \( pomme.bmp -filter point -resize 600% \) \
  "${shown[@]}" -bordercolor white -border 6 +append -strip -define png:exclude-chunks=date,time \
  "PNG24:$root/docs/palette.png"
echo "docs/menu.png, docs/conversion.png, docs/over.png, docs/sheet.png, docs/marche.gif et docs/palette.png refaits"
