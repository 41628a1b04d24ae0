#!/usr/bin/env bash
# Writes the seed corpus of each harness into CORPUS/NAME: the samples that
# tools/make_samples writes (those committed in SPRITES/), an odd-sized
# bitmap from tools/bench_pictures, what convert makes of them, and, where
# ImageMagick and netpbm are installed, the samples at other depths, in
# other headers and in PNG of every type; the Aseprite reader's test fixtures
# (aseprite_seeds); the key scripts, paths and argument lists are written here. Each harness's comment says how it reads its input;
# a reader's harness EXT_reader takes the files of extension EXT as they are.
# Seeds are rewritten on every run; what the fuzzer added stays.
# $1: the fuzz build folder (tools/fuzz.sh's build-fuzz), whose
# tests/fuzz/harnesses names them all; $2: the corpus folder.
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
corpus=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

mkdir files
"$build/tools/make_samples" files >/dev/null
"$build/tools/bench_pictures" files 1 9 5
( cd files && "$build/sprite12" convert --mask ./*.BMP && "$build/sprite12" convert --mask --grid 32x32 PIECE.PNG &&
  mkdir bsave && "$build/sprite12" convert --bsave --out bsave BALLE.BMP ) 2>/dev/null

# Other writers' files, when they are there: a seed less is no failure.
try() { "$@" 2>/dev/null || true; }
if command -v convert >/dev/null; then
  try convert files/COEUR.BMP -compress RLE BMP3:files/rle.bmp
  try convert files/BALLE.BMP -monochrome BMP3:files/mono.bmp
  try convert files/BALLE.BMP -type TrueColor BMP3:files/rgb24.bmp
  try convert files/PIECE.PNG BMP:files/rgba32.bmp
  try convert files/BALLE.BMP -strip PNG8:files/palette.png
  try convert files/BALLE.BMP -strip -colorspace Gray PNG:files/grey.png
  # The GIF reader's seeds: the coin's frames in each disposal, interlaced, and optimised by gifsicle.
  try convert files/PIECE.PNG -crop 16x16 +repage -set delay 8 -dispose Background files/piece.gif
  try convert files/PIECE.PNG -crop 16x16 +repage -dispose Previous -interlace GIF files/previous.gif
  try convert files/BALLE.BMP files/COEUR.BMP -dispose None files/two.gif
  command -v gifsicle >/dev/null && try gifsicle -O3 files/piece.gif -o files/optimised.gif
fi
if command -v convert >/dev/null; then
  try convert files/PIECE.PNG -depth 16 PNG64:files/rgba16.png
  try convert files/PIECE.PNG -colorspace Gray PNG:files/grey-alpha-im.png
  try convert files/VAISSEAU.BMP -interlace PNG PNG24:files/interlaced-im.png
fi
if command -v bmptopnm >/dev/null && command -v ppmtobmp >/dev/null; then
  try sh -c 'bmptopnm files/BALLE.BMP | ppmtobmp -os2 > files/os2.bmp'
  try sh -c 'bmptopnm files/BALLE.BMP | ppmtobmp -bpp 8 > files/eight.bmp'
fi
# PNG of each colour type, depth and option netpbm writes, from BALLE's 5 colours.
if command -v bmptopnm >/dev/null && command -v pnmtopng >/dev/null; then
  mkdir pnm
  try sh -c 'bmptopnm files/BALLE.BMP > pnm/b.ppm && ppmtopgm pnm/b.ppm > pnm/g.pgm'
  try sh -c 'pnmquant 2 pnm/b.ppm | pnmtopng > files/palette1.png'
  try sh -c 'pnmquant 4 pnm/b.ppm | pnmtopng > files/palette2.png'
  try sh -c 'pnmtopng pnm/b.ppm > files/palette4.png'
  try sh -c 'pnmtopng -interlace pnm/b.ppm > files/palette4-interlaced.png'
  try sh -c 'pnmtopng -transparent=rgb:00/00/00 pnm/b.ppm > files/palette4-trns.png'
  try sh -c 'pnmtopng -force -transparent=rgb:00/00/00 pnm/b.ppm > files/rgb-trns.png'
  try sh -c 'pnmtopng -force -alpha=pnm/g.pgm pnm/b.ppm > files/rgba.png'
  try sh -c 'pamdepth 65535 pnm/b.ppm | pnmtopng -force > files/rgb16.png'
  try sh -c 'pamdepth 65535 pnm/b.ppm | pnmtopng -force -interlace > files/rgb16-interlaced.png'
  try sh -c 'pgmtopbm pnm/g.pgm | pnmtopng > files/grey1.png'
  try sh -c 'pamdepth 3 pnm/g.pgm | pnmtopng -force > files/grey2.png'
  try sh -c 'pamdepth 15 pnm/g.pgm | pnmtopng -force > files/grey4.png'
  try sh -c 'pamdepth 65535 pnm/g.pgm | pnmtopng -force > files/grey16.png'
  try sh -c 'pnmtopng -force -alpha=pnm/g.pgm pnm/g.pgm > files/grey-alpha.png'
fi
find files -type f -empty -delete

mapfile -t harnesses <"$build/tests/fuzz/harnesses"
for name in "${harnesses[@]}"; do mkdir -p "$corpus/$name"; done
"$build/tests/fuzz/aseprite_seeds" "$corpus/aseprite"
for f in files/*.* files/bsave/*; do
  seed=${f#files/}
  seed=${seed//\//-}
  extension=${f##*.}
  reader=$corpus/${extension,,}_reader
  if [ -d "$reader" ]; then cp "$f" "$reader/$seed"; fi
  case "${f,,}" in
    *.bmp) kind='\x00' ;;
    *.png) kind='\x01' ;;
    *.spt) kind='\x02' ;;
    *.msk) kind='\x03' ;;
    *) continue ;;
  esac
  { printf '%b' "$kind"; cat "$f"; } > "$corpus/pictures/$seed"
  # The program: choice 1 on sprites and masks; 2 with no key, and 4 with
  # Left and Enter, on bitmaps.
  case "${f,,}" in
    *.spt | *.msk) { printf '\x00\x00'; cat "$f"; } > "$corpus/program/1-$seed" ;;
    *.bmp) { printf '\x01\x00'; cat "$f"; } > "$corpus/program/2-$seed"
           { printf '\x03\x02\x00\x04'; cat "$f"; } > "$corpus/program/4-$seed" ;;
  esac
done

n=0
# seed HARNESS TEXT: TEXT with printf's backslash escapes.
seed() {
  n=$((n + 1))
  printf '%b' "$2" > "$corpus/$1/seed-$n"
}
seed key_script '4image{Enter}{Right*7}{Enter}'
seed key_script '{F1}{Down}{Esc}'
seed key_script '2image{Enter}{ahead}{Right}{Left*3}{Up}'
seed key_script '{scan:77}{code:13}{Ctrl+Left}{PgDn}{F10}'
seed key_script '5jeux{Enter}{Backspace}{Tab}{Home}{End}{Ins}{Del}'
seed key_script '{{}}\xc3\xa9\xc3\x89 x{Right*100000}'
seed dos_paths '*.bmp\x00BALLE.BMP'
seed dos_paths '.\\SPRITES\\PAL.BMP\x00pal.bmp'
seed dos_paths 'A?.SPT\x00ab.spt'
seed dos_paths 'C:\\JEUX\\..\\ab\x00C:JEUX'
seed dos_paths 'jeux\\A\\.\\\x90T\x90.BMP\x00*'
seed arguments 'info\x00SPRITES/BALLE.BMP\x00SPRITES/BALLE.spt\x00SPRITES/BALLE.msk'
seed arguments 'info\x00--basic\x00SPRITES/*.spt'
seed arguments 'info\x00--data\x00COEUR.spt'
seed arguments 'convert\x00--mask\x00--out\x00SPRITES\x00*.bmp'
seed arguments 'convert\x00--grid\x0016x16\x00--transparent\x000\x00SPRITES/PIECE.PNG'
seed arguments 'convert\x00--palette\x00SPRITES/PAL.BMP\x00--nearest\x00SPRITES/VAISSEAU.BMP'
seed arguments 'render\x00SPRITES/BALLE.spt\x00-o\x00out.png\x00--scale\x003'
seed arguments 'render\x00SPRITES/PIECE.spt\x00--frame\x001\x00-o\x00frame.png'
seed arguments 'render\x00SPRITES/BALLE.spt\x00--over\x00SPRITES/VAISSEAU.BMP\x00--mask\x00SPRITES/BALLE.msk\x00--at\x00-5,10\x00-o\x00over.png'
seed arguments 'help\x00convert'
