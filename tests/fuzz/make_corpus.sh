#!/usr/bin/env bash
# Writes the seed corpus of each harness into CORPUS/NAME: the pictures of
# tools/make_fixtures.sh (the samples, small bitmaps, the samples in every
# depth, header and PNG type outside tools write, GIFs, the Aseprite reader's
# test fixtures) and what convert makes of them, with the hostile shapes of
# the Aseprite fixtures (deep groups, palette frames, tags) for its reader;
# the GIFs of images past their screen, the key scripts, paths and argument
# lists are written here. Each harness's comment says how it reads its input;
# a reader's harness EXT_reader takes the files of extension EXT as they are.
# Seeds are rewritten on every run; what the fuzzer added stays.
# $1: the fuzz build folder (tools/fuzz.sh's build-fuzz), whose
# tests/fuzz/harnesses names them all; $2: the corpus folder.
set -euo pipefail
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
corpus=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

bash "$tools/make_fixtures.sh" "$build" files
( cd files && "$build/sprite12" convert --mask ./*.BMP && "$build/sprite12" convert --mask --grid 32x32 PIECE.PNG &&
  mkdir bsave && "$build/sprite12" convert --bsave --out bsave BALLE.BMP ) 2>/dev/null

mapfile -t harnesses <"$build/tests/fuzz/harnesses"
for name in "${harnesses[@]}"; do mkdir -p "$corpus/$name"; done
cp files/*.aseprite "$corpus/aseprite/"
"$build/tools/aseprite_seeds" --hostile "$corpus/aseprite"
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

# The GIF reader's own: images past the logical screen of the first (BALLE's
# 23x23), partly and wholly, in each disposal, interlaced or not, the coin's
# with a local table; and images far larger than their screen, pamtogif's
# gathered by gifsicle, which grows the screen to hold them: it is cut to 5x4
# in the header.
gifs=$corpus/gif_reader
past=(BALLE.BMP -page +12+9 COEUR.BMP -page +30+2 PIECE.PNG -page +2+30 VAISSEAU.BMP -page +4+18 BALLE.BMP)
( cd files
  convert -dispose None "${past[@]}" "$gifs/past-none.gif"
  convert -dispose Background "${past[@]}" -interlace GIF "$gifs/past-background-interlaced.gif"
  convert -dispose Previous "${past[@]}" "$gifs/past-previous.gif"
  bmptopnm BALLE.BMP 2>/dev/null | pnmpad -black -right 1000 -bottom 200 | pamtogif >"$work/wide.gif" 2>/dev/null
  bmptopnm COEUR.BMP 2>/dev/null | pnmpad -white -left 900 -bottom 150 | pamtogif -interlace >"$work/padded.gif" 2>/dev/null
  gifsicle "$work/wide.gif" --position 1,0 "$work/padded.gif" -o "$work/large.gif" )
{ head -c 6 "$work/large.gif"; printf '\x05\x00\x04\x00'; tail -c +11 "$work/large.gif"; } >"$gifs/larger-than-screen.gif"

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
