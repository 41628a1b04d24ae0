#!/usr/bin/env bash
# Every command of sprite12 and the interactive program on the pictures of
# tools/make_fixtures.sh, each run summed up on one line: its arguments, its
# exit status, the checksums of its standard output and error, and of each
# file it wrote or changed. Two builds that print the same lines give the
# same bytes for all of them: tests/outputs_unchanged.sh holds a build to
# the lines of tests/expected/output_sums.txt, which a change of output
# writes anew (bash tools/output_sums.sh build > tests/expected/output_sums.txt).
# $1: the build folder (its sprite12 and the tools make_fixtures.sh runs).
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage : bash tools/output_sums.sh DOSSIER_DE_CONSTRUCTION}" && pwd)
bin=$build/sprite12
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$tools/make_fixtures.sh" "$build" "$work/fixtures"
cd "$work/fixtures"
# Every picture, in one order whatever the locale.
mapfile -t pictures < <(LC_ALL=C ls -1 | grep -iE '\.(bmp|png|gif|ase|aseprite)$')
mapfile -t bitmaps < <(LC_ALL=C ls -1 | grep -E '\.BMP$')

sum() { sha256sum | cut -c1-16; }

# scene NAME: a fresh copy of the fixtures as SPRITES/ in the folder work/NAME, where the runs that follow take place.
declare -A known
scene() {
  echo "## $1"
  mkdir "$work/$1"
  cp -r "$work/fixtures" "$work/$1/SPRITES"
  cd "$work/$1"
  known=()
  mapfile -d '' -t files < <(find . -type f -print0)
  remember "${files[@]}"
}
# remember FILE...: files made here, not by a run.
remember() {
  local line
  while IFS= read -r line; do known[${line:66}]=${line:0:16}; done < <(sha256sum "${@#./}")
}
# run ARGS...: sprite12 ARGS, summed up with each file whose bytes it changed
# or that it made. The files written in the last seconds are looked at, since
# a file system gives the times of files to a few milliseconds.
run() {
  local status=0 line file hash changed=""
  touch -d "@$(($(date +%s) - 2))" .mark
  "$bin" "$@" >.out 2>.err </dev/null || status=$?
  while IFS= read -r line; do
    file=${line:68} hash=${line:0:16}
    [ "${known[$file]:-}" = "$hash" ] && continue
    known[$file]=$hash
    changed+=" $file=$hash"
  done < <(find . -type f -newer .mark ! -name '.out' ! -name '.err' ! -name '.mark' -print0 | LC_ALL=C sort -z |
           xargs -0 -r sha256sum)
  echo "$* => $status out=$(sum <.out) err=$(sum <.err)${changed:+ :$changed}"
}

scene help
run --help
run --version
run help
for command in convert render info preview palette help; do
  run help "$command"
  run "$command" --help
done
run frobnicate
run convert
run convert --grid 0x4 SPRITES/BALLE.BMP
run render SPRITES/BALLE.BMP
run info --basic --data SPRITES/BALLE.BMP
run palette SPRITES/BALLE.BMP

scene describe
for p in "${pictures[@]}"; do
  run info "SPRITES/$p"
  run info --nearest "SPRITES/$p"
  run info --palette SPRITES/PAL.BMP "SPRITES/$p"
done
run info SPRITES/missing.bmp
printf 'BM' >SPRITES/cut.bmp
head -c 100 SPRITES/BALLE.BMP >SPRITES/half.bmp
: >SPRITES/empty.png
remember SPRITES/cut.bmp SPRITES/half.bmp SPRITES/empty.png
run info SPRITES/cut.bmp SPRITES/half.bmp SPRITES/empty.png SPRITES

scene convert
for p in "${pictures[@]}"; do
  stem=SPRITES/${p%.*}
  run convert --mask "SPRITES/$p"
  run info "$stem.spt" "$stem.msk"
  run info --data "$stem.spt"
  run info --data "$stem.msk"
  run info --basic "SPRITES/$p"
  run info --basic "$stem.msk"
  run render "$stem.spt" -o render.png
  run render --scale 3 "$stem.msk" -o render.png
  run render --animate "$stem.spt" -o render.gif
done
run info --basic SPRITES/*.spt -o JEU.BAS
run info --data SPRITES/*.msk -o DONNEES.BAS
run info --basic "${pictures[@]/#/SPRITES/}"

scene options
mkdir out
for p in "${pictures[@]}"; do
  for options in --nearest "--dither ordered" "--dither diffusion" "--palette SPRITES/PAL.BMP" "--transparent 5" \
                 "--transparent-colour #000000" --trim --bsave --dos-names "--grid 8x8"; do
    # shellcheck disable=SC2086
    run convert --mask $options --out out "SPRITES/$p"
  done
done
run convert --mask --tag marche --out out SPRITES/MARCHE.ASE
run convert --mask --layer Ombre --out out SPRITES/MARCHE.ASE
run convert --hide Ombre --trim --out out SPRITES/MARCHE.ASE
run convert --mask --grid 16x16 --trim --out out SPRITES/PIECE.PNG
run convert --mask --out out SPRITES/*.BMP SPRITES/missing.bmp

scene render
run convert --mask SPRITES/BALLE.BMP SPRITES/PIECE.PNG SPRITES/MARCHE.ASE SPRITES/piece.gif
run convert --mask --grid 16x16 SPRITES/PIECE.PNG
run render SPRITES/BALLE.spt --over SPRITES/VAISSEAU.BMP --mask SPRITES/BALLE.msk --at 60,14 -o over.png
run render SPRITES/BALLE.spt --over SPRITES/VAISSEAU.BMP --mask SPRITES/BALLE.msk --at 90,40 -o over.png
run render SPRITES/PIECE.spt --frame 3 --scale 2 -o frame.png
run render SPRITES/PIECE.spt --frame 8 -o frame.png
run render --animate SPRITES/PIECE.spt --over SPRITES/VAISSEAU.BMP --at 5,5 -o anim.gif
run render --animate --delay 40 SPRITES/MARCHE.spt -o anim.gif
run render --animate SPRITES/MARCHE.ASE --scale 2 -o anim.gif
run render --animate SPRITES/piece.gif -o anim.gif
run render --animate SPRITES/art24.bmp --dither diffusion -o anim.gif
run render SPRITES/BALLE.spt --palette SPRITES/COEUR.BMP -o pal.png
run render SPRITES/BALLE.spt -o SPRITES/BALLE.spt

scene palette
for p in "${pictures[@]}"; do run palette --verbose -o P.BMP "SPRITES/$p"; done
run palette -o ALL.BMP "${pictures[@]/#/SPRITES/}"
run palette --colours 8 --verbose -o EIGHT.BMP SPRITES/art24.bmp SPRITES/many24.bmp
run palette --keep 0=#000000 --keep 15=#FFFFFF --verbose -o KEEP.BMP SPRITES/art24.bmp
run palette --keep-from SPRITES/PAL.BMP:0,7-9 --verbose -o FROM.BMP SPRITES/many24.bmp
run palette --transparent-colour '#000000' --verbose -o KEY.BMP SPRITES/rgb24.bmp
run convert --mask --palette ALL.BMP --out SPRITES "${pictures[@]/#/SPRITES/}"

scene preview
run convert --mask SPRITES/MARCHE.ASE SPRITES/BALLE.BMP SPRITES/PIECE.PNG
for input in SPRITES/MARCHE.spt SPRITES/MARCHE.ASE SPRITES/BALLE.msk SPRITES/piece.gif SPRITES/PIECE.PNG; do
  run preview "$input" --headless --keys '{Right}{Right}+{Esc}' --screenshot shot.png --text-dump shot.txt
done
run preview SPRITES/MARCHE.spt --over SPRITES/VAISSEAU.BMP --delay 50 --headless --keys ' {Left}-{Home}{Esc}' \
  --screenshot shot.png --text-dump shot.txt
run preview SPRITES/missing.spt --headless --keys '{Esc}'

# The interactive program: each choice of the menu, the help pages and a new
# working directory. Each run stops on a screen without the file list, whose
# last line gives the free space of the disk; one list is summed up without it.
scene program
dump=(--screenshot shot.png --text-dump shot.txt)
run --headless --keys '{F1}{Down}{Up}' "${dump[@]}"
run --headless --keys '5sprites{Enter}' "${dump[@]}"
for b in "${bitmaps[@]}"; do
  name=${b%.BMP}
  run --headless --keys "2$name{Enter}{Right}{Down}{Left}{F1}" "${dump[@]}"
  run --headless --keys "3$name{Enter}{Enter}" "${dump[@]}"
  run --headless --keys "4$name{Enter}{Left}{Enter}" "${dump[@]}"
  run --headless --keys "1$name{Enter}" "${dump[@]}"
done
run --headless --keys '2inconnu{Enter}' "${dump[@]}"
status=0
"$bin" --headless --keys 2 --text-dump list.txt 2>/dev/null || status=$?
echo "la liste des images => $status $(grep -v 'octets libres$' list.txt | sum)"
