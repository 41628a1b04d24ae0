#!/usr/bin/env bash
# Where the commands' outputs go when that place is not what it seems: a
# standard output that is full or closed, an output that is an input through
# a link, two outputs of one call that are one file, a folder deeper than
# PATH_MAX, a pipe.
# $1: the sprite12 binary; $2: the folder that holds SPRITES/.
set -u
# shellcheck source=tests/lib.sh
source "$(dirname "$0")/lib.sh"

"$bin" convert --mask SPRITES/BALLE.BMP SPRITES/VAISSEAU.BMP >/dev/null 2>&1 || fail "préparation : convert"

# 1. Standard output full or closed: whatever prints fails with one line, and
# a run that printed nothing has lost nothing.
full="sprite12 : écriture de la sortie standard impossible : disque plein"
closed="sprite12 : écriture de la sortie standard impossible : elle est fermée"
printers=("--help" "--version" "help" "help convert" "convert --help" "render --help" "info --help"
          "info SPRITES/BALLE.BMP" "info SPRITES/BALLE.spt" "info --basic SPRITES/BALLE.BMP"
          "info --data SPRITES/BALLE.spt")
for words in "${printers[@]}"; do
  read -ra args <<< "$words"
  for how in full closed; do
    if [ $how = full ]; then "$bin" "${args[@]}" >/dev/full 2>err.txt </dev/null
    else "$bin" "${args[@]}" >&- 2>err.txt </dev/null; fi
    got=$?
    want=$full; [ $how = closed ] && want=$closed
    [ "$got" -eq 1 ] || fail "sprite12 $words ($how) : code $got au lieu de 1"
    [ "$(cat err.txt)" = "$want" ] || fail "sprite12 $words ($how) : $(head -c 300 err.txt)"
  done
done
# Past the first buffer the write fails in the middle of the run: still one line.
"$bin" info --data SPRITES/*.spt SPRITES/*.msk SPRITES/*.spt >/dev/full 2>err.txt
got=$?
[ "$got" -eq 1 ] && [ "$(cat err.txt)" = "$full" ] || fail "info --data de 6 fichiers : code $got, $(head -c 300 err.txt)"
# A run that failed keeps its status and its message, the lost output said after it.
"$bin" info --data SPRITES/BALLE.spt ABSENT.spt >/dev/full 2>err.txt
got=$?
[ "$got" -eq 1 ] && grep -qF "ABSENT.spt : fichier introuvable" err.txt && [ "$(tail -n 1 err.txt)" = "$full" ] ||
  fail "info --data avec un absent : code $got, $(head -c 300 err.txt)"
"$bin" info --inconnue >/dev/full 2>err.txt
got=$?
[ "$got" -eq 2 ] && [ "$(wc -l < err.txt)" -eq 1 ] || fail "ligne de commande incorrecte : code $got, $(cat err.txt)"
"$bin" --headless --keys '' --screenshot s.png >&- 2>err.txt
got=$?
[ "$got" -eq 3 ] && [ -s s.png ] && ! grep -q "sortie standard" err.txt || fail "--headless, sortie fermée : code $got, $(cat err.txt)"
for how in full closed; do
  rm -f SPRITES/COEUR.spt r.png
  if [ $how = full ]; then "$bin" convert SPRITES/COEUR.BMP >/dev/full 2>err.txt; else "$bin" convert SPRITES/COEUR.BMP >&- 2>err.txt; fi
  got=$?
  # What its colour 0 lets through goes to stderr, which is not full.
  [ "$got" -eq 0 ] && [ -s SPRITES/COEUR.spt ] && ! grep -qv "pixels sont transparents (la couleur 0 d'un BMP de 4 bits)$" err.txt ||
    fail "convert, sortie $how : code $got, $(cat err.txt)"
  if [ $how = full ]; then "$bin" render SPRITES/BALLE.spt -o r.png >/dev/full 2>err.txt; else "$bin" render SPRITES/BALLE.spt -o r.png >&- 2>err.txt; fi
  got=$?
  [ "$got" -eq 0 ] && [ -s r.png ] && [ ! -s err.txt ] || fail "render, sortie $how : code $got, $(cat err.txt)"
done

# 2. An input that is a link to its own output is refused, the file behind it whole.
cp SPRITES/BALLE.BMP E.spt && cp E.spt E.orig && ln -s E.spt E.bmp
expect 1 "convert d'un lien vers sa sortie" -- convert --mask E.bmp
grep -qF "E.bmp : le fichier écrit serait l'image elle-même" err.txt || fail "lien vers sa sortie : $(cat err.txt)"
cmp -s E.spt E.orig || fail "le bitmap derrière le lien a été remplacé"
[ -e E.msk ] && fail "lien vers sa sortie : E.msk écrit"
cp SPRITES/BALLE.BMP F.msk && ln -s F.msk F.bmp
expect 1 "convert --mask d'un lien vers son masque" -- convert --mask F.bmp
expect 1 "convert d'un lien vers son masque par --out" -- convert --mask --out ./ F.bmp
cmp -s F.msk E.orig || fail "le bitmap derrière le lien vers le masque a été remplacé"
[ -e F.spt ] && fail "lien vers son masque : F.spt écrit"
# An output that is a link is replaced by the file written, never followed.
cp SPRITES/BALLE.BMP H.bmp && ln -s H.bmp H.spt
expect 0 "convert sur un lien de sortie" -- convert H.bmp
[ ! -L H.spt ] && cmp -s H.spt SPRITES/BALLE.spt && cmp -s H.bmp SPRITES/BALLE.BMP ||
  fail "la sortie qui était un lien : H.spt ou H.bmp n'est pas ce qu'il faut"

# 3. Two names of one file through a link or "..": the second is refused, the first stays.
ln -s SPRITES lien
cp SPRITES/BALLE.spt balle.avant && cp SPRITES/PIECE.PNG SPRITES/BALLE.PNG
expect 1 "deux sorties qui sont un fichier" -- convert --mask SPRITES/BALLE.BMP lien/../lien/VAISSEAU.BMP SPRITES/../lien/BALLE.PNG
grep -qF "SPRITES/../lien/BALLE.PNG : SPRITES/../lien/BALLE.spt vient déjà d'être écrit pour SPRITES/BALLE.BMP" err.txt ||
  fail "deux sorties qui sont un fichier : $(cat err.txt)"
cmp -s SPRITES/BALLE.spt balle.avant || fail "BALLE.spt n'est plus la conversion de SPRITES/BALLE.BMP"
rm SPRITES/BALLE.PNG
cp SPRITES/BALLE.BMP SPRITES/B.spt
expect 1 "--out par un lien vers le dossier de l'image" -- convert --out lien SPRITES/B.spt
grep -qF "le fichier écrit serait l'image elle-même" err.txt || fail "--out par un lien : $(cat err.txt)"
cmp -s SPRITES/B.spt SPRITES/BALLE.BMP || fail "--out par un lien : l'image a été remplacée"
for read in "lien/BALLE.spt" "--over SPRITES/VAISSEAU.BMP --mask SPRITES/BALLE.msk -o lien/../SPRITES/VAISSEAU.BMP" \
            "--over SPRITES/VAISSEAU.BMP --mask SPRITES/BALLE.msk -o ./lien/BALLE.msk" "--palette SPRITES/PAL.BMP -o lien/PAL.BMP"; do
  read -ra args <<< "$read"
  [ "${#args[@]}" -eq 1 ] && args=(-o "${args[0]}")
  before=$(md5sum SPRITES/*)
  expect 1 "render $read" -- render SPRITES/BALLE.spt "${args[@]}"
  grep -qF "est un des fichiers lus" err.txt || fail "render $read : $(cat err.txt)"
  [ "$(md5sum SPRITES/*)" = "$before" ] || fail "render $read : un fichier lu a changé"
done
expect 1 "render dans un dossier absent" -- render SPRITES/BALLE.spt -o nulle/r.png
grep -qF "écriture de nulle/r.png impossible : répertoire introuvable" err.txt || fail "dossier absent : $(cat err.txt)"
expect 0 "info --basic d'une paire par deux chemins" -- info --basic SPRITES/BALLE.spt lien/BALLE.msk lien/../SPRITES/BALLE.BMP
[ "$(grep -c '^DIM BalleSpr' out.txt)" -eq 1 ] || fail "info --basic : la paire n'est pas donnée une fois : $(cat out.txt)"
# Names that differ only in case are two files where the file system tells them apart.
mkdir autre sortie && cp SPRITES/COEUR.BMP autre/balle.bmp && touch sortie/Note
expect 0 "deux noms qui ne diffèrent que par la casse" -- convert --out sortie SPRITES/BALLE.BMP autre/balle.bmp
cmp -s sortie/BALLE.spt SPRITES/BALLE.spt && cmp -s sortie/balle.spt SPRITES/COEUR.spt ||
  fail "BALLE.spt et balle.spt : $(ls sortie)"

# Files a command reads without being told: the game's palette, the mask and
# the picture beside a sprite file, a background. No output goes over one,
# and nothing is written.
"$bin" convert --mask SPRITES/MARCHE.ASE >/dev/null 2>&1 || fail "préparation : convert MARCHE.ASE"
cp SPRITES/PAL.BMP SPRITES/P.spt && cp SPRITES/BALLE.BMP SPRITES/P.bmp
implicit=("render SPRITES/BALLE.spt -o SPRITES/PAL.BMP"
          "render --animate SPRITES/MARCHE.spt -o SPRITES/PAL.BMP"
          "render --animate SPRITES/MARCHE.spt -o SPRITES/MARCHE.msk"
          "render --animate SPRITES/MARCHE.spt -o ./SPRITES/MARCHE.ASE"
          "render --animate SPRITES/MARCHE.spt --over SPRITES/VAISSEAU.BMP -o lien/VAISSEAU.BMP"
          "preview SPRITES/MARCHE.spt --headless --keys {Esc} --screenshot SPRITES/PAL.BMP"
          "preview SPRITES/MARCHE.spt --headless --keys {Esc} --text-dump SPRITES/MARCHE.ASE"
          "preview SPRITES/BALLE.spt --over SPRITES/VAISSEAU.BMP --headless --keys {Esc} --screenshot lien/VAISSEAU.BMP"
          "--headless --keys {Esc} --screenshot SPRITES/PAL.BMP"
          "--headless --keys {Esc} --text-dump lien/PAL.BMP"
          "info --basic SPRITES/MARCHE.spt -o SPRITES/MARCHE.ASE"
          "info --basic SPRITES/MARCHE.msk -o SPRITES/PAL.BMP"
          "convert --palette SPRITES/P.spt SPRITES/P.bmp")
for words in "${implicit[@]}"; do
  read -ra args <<< "$words"
  before=$(md5sum SPRITES/*)
  expect 1 "$words" -- "${args[@]}"
  grep -qE "est un des fichiers (lus|que ces lignes lisent)|serait la palette" err.txt || fail "$words : $(cat err.txt)"
  [ "$(md5sum SPRITES/*)" = "$before" ] || fail "$words : un fichier lu a changé"
done
# The palette is what palette writes: -o SPRITES/PAL.BMP replaces it, as its help shows.
cp SPRITES/PAL.BMP pal.avant
expect 0 "palette -o SPRITES/PAL.BMP" -- palette -o SPRITES/PAL.BMP SPRITES/PIECE.PNG
cmp -s SPRITES/PAL.BMP pal.avant && fail "palette -o SPRITES/PAL.BMP n'a pas écrit la palette"
cp pal.avant SPRITES/PAL.BMP

# 4. A folder deeper than PATH_MAX, reached step by step: the commands work there as anywhere.
(
  part=$(printf 'p%.0s' $(seq 200))
  for _ in $(seq 24); do mkdir "$part" && cd "$part" || exit 1; done
  [ "$(pwd | wc -c)" -gt 4096 ] || { echo "ÉCHEC : le dossier profond n'a que $(pwd | wc -c) caractères"; exit 1; }
  cp -r "$work/SPRITES" . && rm SPRITES/*.spt SPRITES/*.msk
  deep=0
  no() { echo "ÉCHEC : dossier profond : $*"; deep=1; }
  "$bin" convert --mask SPRITES/BALLE.BMP SPRITES/PIECE.PNG 2>err.txt || no "convert : $(cat err.txt)"
  (cd "$work" && "$bin" convert --mask SPRITES/PIECE.PNG 2>/dev/null)
  for f in BALLE.spt BALLE.msk PIECE.spt PIECE.msk; do cmp -s "SPRITES/$f" "$work/SPRITES/$f" || no "$f diffère"; done
  "$bin" render SPRITES/PIECE.spt --scale 2 -o r.png 2>err.txt || no "render : $(cat err.txt)"
  (cd "$work" && "$bin" render SPRITES/PIECE.spt --scale 2 -o r.png 2>/dev/null)
  cmp -s r.png "$work/r.png" || no "r.png diffère"
  "$bin" render SPRITES/BALLE.spt -o SPRITES/BALLE.spt 2>err.txt && no "render sur son sprite accepté"
  grep -qF "est un des fichiers lus" err.txt || no "render sur son sprite : $(cat err.txt)"
  "$bin" info --basic SPRITES/BALLE.spt SPRITES/BALLE.msk SPRITES/PIECE.spt >out.txt 2>err.txt || no "info : $(cat err.txt)"
  (cd "$work" && "$bin" info --basic SPRITES/BALLE.spt SPRITES/BALLE.msk SPRITES/PIECE.spt >out.txt 2>/dev/null)
  cmp -s out.txt "$work/out.txt" || no "info --basic diffère"
  "$bin" --headless --keys '{Esc}' --screenshot s.png 2>err.txt || no "--headless : $(cat err.txt)"
  (cd "$work" && "$bin" --headless --keys '{Esc}' --screenshot s.png 2>/dev/null)
  cmp -s s.png "$work/s.png" || no "la capture diffère"
  ls -A SPRITES . | grep -q '^\.sprite12-' && no "un fichier temporaire est resté"
  exit $deep
) || fail "dossier plus profond que PATH_MAX"

# 5. A pipe or a device as an output file: the dumps and render write into
# it, through a link too (/dev/stdout is one), and it stays what it was; a
# sprite or a mask is not written over one.
mkfifo tube
for output in --text-dump --screenshot; do
  cat tube >lu.bin &
  "$bin" --headless --keys '{Esc}' "$output" tube >/dev/null 2>err.txt </dev/null || fail "$output dans un tube : $(cat err.txt)"
  wait
  [ -p tube ] && [ -s lu.bin ] || fail "$output dans un tube : le tube n'en est plus un, ou rien n'y est passé"
done
ln -s /proc/self/fd/1 vers-stdout
"$bin" render SPRITES/BALLE.spt -o vers-stdout 2>err.txt </dev/null | cat >rendu.png
[ -L vers-stdout ] && head -c 4 rendu.png | grep -q PNG || fail "render -o vers la sortie standard : $(cat err.txt)"
cp SPRITES/BALLE.BMP tube.bmp && rm -f tube.spt && mkfifo tube.spt
expect 1 "convert sur un tube" -- convert tube.bmp
[ -p tube.spt ] && grep -qF "tube.spt impossible : ce n'est pas un fichier ordinaire" err.txt ||
  fail "convert sur un tube : $(cat err.txt)"

if [ "$failures" -eq 0 ]; then echo "sorties : tout est bon"; else exit 1; fi
