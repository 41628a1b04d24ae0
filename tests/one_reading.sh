#!/usr/bin/env bash
# Each command opens each file it reads once, whatever it does with it:
# counted by strace, from outside the program, for the pictures, sprites and
# masks a command names or finds beside them, and for the palette.
# $1: the sprite12 binary; $2: the folder that holds SPRITES/.
set -u
# shellcheck source=tests/lib.sh
source "$(dirname "$0")/lib.sh"

# Where the system does not let a process be traced, there is nothing to count.
strace -f -qq -e trace=none true 2>/dev/null || { echo "strace ne peut pas suivre de processus ici"; exit 77; }

"$bin" convert --mask SPRITES/*.BMP SPRITES/MARCHE.ASE SPRITES/PIECE.PNG >/dev/null 2>&1 || fail "préparation : convert"
cp SPRITES/COEUR.BMP SPRITES/coeur.dat
cp SPRITES/PIECE.PNG SPRITES/piece
cp SPRITES/BALLE.spt SPRITES/balle.dat

# opened ARGS...: each file below SPRITES/ that sprite12 ARGS opened for
# reading with success, with the number of its opens, one "COUNT NAME" a line.
opened() {
  strace -f -qq -e trace=open,openat,openat2 -o trace.txt "$bin" "$@" >out.txt 2>err.txt </dev/null
  grep -v ' = -1 ' trace.txt | grep -vE 'O_WRONLY|O_RDWR|O_TMPFILE|O_DIRECTORY|O_PATH' |
    grep -oE '"[^"]*SPRITES/[^"]*"' | tr -d '"' | sed 's|^\(\./\)*||' | sort | uniq -c | awk '{ print $1, $2 }'
}

# once WHAT -- ARGS...: every file read by sprite12 ARGS was opened once, and the files of WHAT were among them.
once() {
  local what=$1 file; shift 2
  local counts
  counts=$(opened "$@")
  for file in $what; do
    grep -qx "[0-9]* $file" <<<"$counts" || fail "sprite12 $* n'a pas lu $file ($(tr '\n' ' ' <<<"$counts"))"
  done
  while read -r count name; do
    fail "sprite12 $* : $name ouvert $count fois"
  done < <(awk '$1 != 1' <<<"$counts")
}

once "SPRITES/BALLE.BMP SPRITES/BALLE.spt" -- info --basic SPRITES/BALLE.BMP
once "SPRITES/VAISSEAU.BMP" -- info SPRITES/VAISSEAU.BMP
once "SPRITES/PIECE.PNG" -- info SPRITES/PIECE.PNG
once "SPRITES/MARCHE.ASE" -- info SPRITES/MARCHE.ASE
once "SPRITES/coeur.dat SPRITES/piece SPRITES/balle.dat" -- info SPRITES/coeur.dat SPRITES/piece SPRITES/balle.dat
once "SPRITES/MARCHE.spt SPRITES/MARCHE.msk" -- info SPRITES/MARCHE.spt SPRITES/MARCHE.msk
# A picture, its sprite and its mask named together, some twice, and found beside one another.
once "SPRITES/MARCHE.ASE SPRITES/MARCHE.spt SPRITES/MARCHE.msk" -- \
  info --basic SPRITES/MARCHE.ASE SPRITES/MARCHE.spt SPRITES/MARCHE.msk SPRITES/MARCHE.spt ./SPRITES/MARCHE.ASE
once "SPRITES/BALLE.spt SPRITES/BALLE.msk" -- info --data SPRITES/BALLE.spt SPRITES/BALLE.msk SPRITES/BALLE.spt
once "SPRITES/BALLE.BMP SPRITES/COEUR.BMP" -- convert --mask SPRITES/BALLE.BMP SPRITES/COEUR.BMP
once "SPRITES/BALLE.spt" -- render SPRITES/BALLE.spt -o rendu.png
once "SPRITES/BALLE.spt SPRITES/BALLE.msk SPRITES/VAISSEAU.BMP" -- \
  render SPRITES/BALLE.spt --over SPRITES/VAISSEAU.BMP --mask SPRITES/BALLE.msk -o rendu.png
once "SPRITES/MARCHE.spt SPRITES/MARCHE.msk SPRITES/MARCHE.ASE" -- render --animate SPRITES/MARCHE.spt -o rendu.gif
once "SPRITES/piece" -- render --animate SPRITES/piece -o rendu.gif
once "SPRITES/MARCHE.spt SPRITES/MARCHE.msk SPRITES/MARCHE.ASE" -- preview SPRITES/MARCHE.spt --headless --keys '{Esc}'
once "SPRITES/BALLE.BMP SPRITES/PIECE.PNG" -- palette -o P.BMP SPRITES/BALLE.BMP SPRITES/PIECE.PNG

[ "$failures" -eq 0 ] || exit 1
echo "chaque fichier lu une fois"
