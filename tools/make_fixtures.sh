#!/usr/bin/env bash
# Writes into DIR the pictures that the fuzzers' seeds and the outputs'
# checksums start from: the samples of tools/make_samples (those committed in
# SPRITES/), small bitmaps of tools/bench_pictures, the samples at other
# depths, in other headers, in PNG of every colour type and as GIFs of every
# disposal, all written by outside tools (ImageMagick, netpbm, gifsicle), and
# the Aseprite reader's test fixtures (aseprite_seeds). Every outside writer
# must be there (tools/install-deps.sh installs them): a missing one is a
# failure, so that two runs always write the same files. ImageMagick's PNGs
# are stripped of the dates it writes into them.
# $1: a build folder with tools/make_samples, tools/bench_pictures and
# tools/aseprite_seeds; $2: the folder to write, made if missing.
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
cd "$2"

"$build/tools/make_samples" . >/dev/null
"$build/tools/bench_pictures" . 1 9 5
mv I0000.BMP odd.bmp
"$build/tools/bench_pictures" . 1 40 24 art
mv I0000.BMP art24.bmp
"$build/tools/bench_pictures" . 1 48 32 many
mv I0000.BMP many24.bmp
"$build/tools/aseprite_seeds" .

convert COEUR.BMP -compress RLE BMP3:rle.bmp
convert BALLE.BMP -monochrome BMP3:mono.bmp
convert BALLE.BMP -type TrueColor BMP3:rgb24.bmp
convert PIECE.PNG BMP:rgba32.bmp
convert BALLE.BMP -strip PNG8:palette.png
convert BALLE.BMP -strip -colorspace Gray PNG:grey.png
convert PIECE.PNG -strip -depth 16 PNG64:rgba16.png
convert PIECE.PNG -strip -colorspace Gray PNG:grey-alpha-im.png
convert VAISSEAU.BMP -strip -interlace PNG PNG24:interlaced-im.png
# The GIF reader's: the coin's frames in each disposal, interlaced, and optimised by gifsicle.
convert PIECE.PNG -crop 16x16 +repage -set delay 8 -dispose Background piece.gif
convert PIECE.PNG -crop 16x16 +repage -dispose Previous -interlace GIF previous.gif
convert BALLE.BMP COEUR.BMP -dispose None two.gif
gifsicle -O3 piece.gif -o optimised.gif

bmptopnm BALLE.BMP 2>/dev/null | ppmtobmp -os2 >os2.bmp 2>/dev/null
bmptopnm BALLE.BMP 2>/dev/null | ppmtobmp -bpp 8 >eight.bmp 2>/dev/null
# PNG of each colour type, depth and option netpbm writes, from BALLE's 5 colours.
pnm=$(mktemp -d)
trap 'rm -rf "$pnm"' EXIT
bmptopnm BALLE.BMP >"$pnm/b.ppm" 2>/dev/null
ppmtopgm "$pnm/b.ppm" >"$pnm/g.pgm"
pnmquant 2 "$pnm/b.ppm" 2>/dev/null | pnmtopng >palette1.png
pnmquant 4 "$pnm/b.ppm" 2>/dev/null | pnmtopng >palette2.png
pnmtopng "$pnm/b.ppm" >palette4.png
pnmtopng -interlace "$pnm/b.ppm" >palette4-interlaced.png
pnmtopng -transparent=rgb:00/00/00 "$pnm/b.ppm" >palette4-trns.png
pnmtopng -force -transparent=rgb:00/00/00 "$pnm/b.ppm" >rgb-trns.png
pnmtopng -force -alpha="$pnm/g.pgm" "$pnm/b.ppm" >rgba.png
pamdepth 65535 "$pnm/b.ppm" | pnmtopng -force >rgb16.png
pamdepth 65535 "$pnm/b.ppm" | pnmtopng -force -interlace >rgb16-interlaced.png
pgmtopbm -threshold "$pnm/g.pgm" | pnmtopng >grey1.png
pamdepth 3 "$pnm/g.pgm" | pnmtopng -force >grey2.png
pamdepth 15 "$pnm/g.pgm" | pnmtopng -force >grey4.png
pamdepth 65535 "$pnm/g.pgm" | pnmtopng -force >grey16.png
pnmtopng -force -alpha="$pnm/g.pgm" "$pnm/g.pgm" >grey-alpha.png
for f in ./*; do
  [ -s "$f" ] || { echo "make_fixtures : $f est vide" >&2; exit 1; }
done
