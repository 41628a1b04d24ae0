#!/usr/bin/env bash
# The program's command line as a user meets it, on a copy of the sample folder.
# $1: the sprite12 binary; $2: the folder that holds SPRITES/.
set -u
# shellcheck source=tests/lib.sh
source "$(dirname "$0")/lib.sh"

expect 3 "touches épuisées au menu" -- --headless --keys '' --screenshot m.png --text-dump m.txt
[ -s m.png ] || fail "pas de capture m.png"
head -c 8 m.png | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' || fail "m.png n'est pas un PNG"
[ "$(wc -l < m.txt)" -eq 30 ] || fail "m.txt n'a pas 30 lignes"
grep -q "M E N U   I M A G E S" m.txt || fail "le menu n'est pas dans m.txt"
grep -q "(5) Changer de répertoire" m.txt || fail "le cinquième choix n'est pas dans m.txt"

expect 0 "Échap au menu" -- --headless --keys '{Esc}'

before=$(find SPRITES | sort)
expect 3 "nom absent" -- --headless --keys '2nothing{Enter}' --text-dump a.txt
head -n 1 a.txt | grep -qF ".\\SPRITES\\nothing.bmp n'existe pas !" || fail "pas de message « n'existe pas ! » : $(head -n 1 a.txt)"
[ "$(find SPRITES | sort)" = "$before" ] || fail "un fichier a été créé dans SPRITES"

expect 3 "nom vide" -- --headless --keys '2{Enter}' --text-dump e.txt
grep -q "M E N U   I M A G E S" e.txt || fail "un nom vide ne ramène pas le menu"

printf '2nothing{Enter}{Esc}\n' > keys.txt
expect 0 "script dans un fichier" -- --headless --keys-file keys.txt

expect 0 "aide" -- --help
grep -q "Usage : sprite12" out.txt || fail "--help n'affiche pas l'aide en français"
expect 0 "version" -- --version
grep -qE '^sprite12 [0-9]+\.[0-9]+' out.txt || fail "--version : $(cat out.txt)"

expect 2 "option inconnue" -- --inconnue
# What was not understood is named in the order typed; a word where a command
# goes is called an unknown command, with the list of the commands. An
# unknown option gets the nearest of the command's (or of the program's, or
# a command's name), else the commands it belongs to, else the nearest of
# another command's; a name of two letters, or far from all, gets no guess.
# An option without its value is named.
for case in "frobnicate alpha beta|commande inconnue : frobnicate (les commandes : convert, render, info, " \
            "convert a.bmp --bogus1 --bogus2|argument inattendu : --bogus1 --bogus2" \
            "info --basic x.spt --zz --aa|argument inattendu : --zz --aa" \
            "convert --maks a.bmp|argument inattendu : --maks (vouliez-vous dire --mask ?) (voir sprite12 convert --help)" \
            "convert --MASK a.bmp|argument inattendu : --MASK (vouliez-vous dire --mask ?)" \
            "render --pallete=P.BMP a.spt -o x.png|argument inattendu : --pallete=P.BMP (vouliez-vous dire --palette ?)" \
            "palette --colors 4 -o P.BMP a.png|argument inattendu : --colors (vouliez-vous dire --colours ?)" \
            "convert --transparent-color #000000 a.png|argument inattendu : --transparent-color (vouliez-vous dire --transparent-colour ?)" \
            "preview --headles a.spt|argument inattendu : --headles (vouliez-vous dire --headless ?)" \
            "--headles|argument inattendu : --headles (vouliez-vous dire --headless ?) (voir sprite12 --help)" \
            "--maks|argument inattendu : --maks (vouliez-vous dire convert --mask ?)" \
            "--convert a.bmp|argument inattendu : --convert (vouliez-vous dire convert ?)" \
            "render --grid 2x2 a.spt -o x.png|argument inattendu : --grid (une option de convert, pas de render)" \
            "info --delay 10 a.spt|argument inattendu : --delay (une option de render, preview, pas de info)" \
            "--mask|argument inattendu : --mask (une option de convert, render) (voir sprite12 --help)" \
            "convert --zzzz a.bmp|argument inattendu : --zzzz (voir sprite12 convert --help)" \
            "render -p a.spt -o x.png|argument inattendu : -p (voir sprite12 render --help)" \
            "convert a.bmp --grid|--grid attend une valeur (voir sprite12 convert --help)" \
            "render a.spt -o|-o attend une valeur (voir sprite12 render --help)" \
            "palette -o P.BMP a.png --keep|--keep attend une valeur (voir sprite12 palette --help)"; do
  words=${case%%|*} said=${case#*|}
  # shellcheck disable=SC2086 # the words of a case are its arguments
  expect 2 "$words" -- $words
  grep -qF "sprite12 : $said" err.txt || fail "$words : $(cat err.txt) au lieu de « $said »"
done

# Without SPRITES/PAL.BMP the run ends as before, saying where a working folder comes from.
mkdir vide
(cd vide && "$bin" --headless --keys '' --text-dump ../vide.txt >/dev/null 2>../vide.err </dev/null)
status=$?
[ "$status" -eq 1 ] || fail "sans PAL.BMP : code $status au lieu de 1"
grep -qF "Impossible d'ouvrir .\SPRITES\PAL.BMP" vide.err || fail "sans PAL.BMP : $(cat vide.err)"
for where in vide.err vide.txt; do
  grep -qF "lancez sprite12-fenetre, qui prépare ~/sprite12, ou créez SPRITES/PAL.BMP ici" "$where" ||
    fail "sans PAL.BMP, $where ne dit pas que faire : $(cat "$where")"
done
expect 2 "script incorrect" -- --headless --keys 'ab{Nope}'
grep -q "caractère 3" err.txt || fail "la position de la faute n'est pas donnée : $(cat err.txt)"
expect 2 "--keys sans --headless" -- --keys 'x'
for scale in 0 17 x 2x ""; do
  expect 2 "--scale « $scale »" -- --scale "$scale"
  [ "$(cat err.txt)" = "sprite12 : --scale attend un nombre entier de 1 à 16, pas « $scale » (voir sprite12 --help)" ] ||
    fail "--scale « $scale » : $(cat err.txt)"
done

# Without a display our one line says it all: nothing of SDL's or of the
# libraries below it (libwayland speaks of XDG_RUNTIME_DIR) comes before it.
for runtime_dir in unset "" "$work"; do
  if [ "$runtime_dir" = unset ]; then settings=(-u XDG_RUNTIME_DIR); else settings=(XDG_RUNTIME_DIR="$runtime_dir"); fi
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${settings[@]}" "$bin" >out.txt 2>err.txt </dev/null
  status=$?
  [ "$status" -eq 1 ] || fail "fenêtre sans affichage (XDG_RUNTIME_DIR $runtime_dir) : code $status au lieu de 1"
  [ "$(cat err.txt)" = "sprite12 : Impossible d'ouvrir une fenêtre (pas d'affichage ?) : essayez --headless" ] ||
    fail "sans affichage (XDG_RUNTIME_DIR $runtime_dir), stderr : $(cat err.txt)"
done

if [ "$failures" -eq 0 ]; then echo "ligne de commande : tout est bon"; else exit 1; fi
