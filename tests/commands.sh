#!/usr/bin/env bash
# The commands as a build script meets them, on a copy of the sample folder.
# $1: the sprite12 binary; $2: the folder that holds SPRITES/.
set -u
# shellcheck source=tests/lib.sh
source "$(dirname "$0")/lib.sh"

# The sample folder in one command; the shell leaves *.bmp as it is (the samples are .BMP).
expect 0 "convert du dossier" -- convert --mask 'SPRITES/*.bmp'
# Off a terminal, no progress: only what each bitmap's colour 0 lets through.
grep -v ' pixels\? \(sont\|est\) transparents\? (la couleur 0 d.un BMP de 4 bits)$' err.txt >others.txt
[ -s others.txt ] && fail "convert hors terminal écrit sur stderr : $(cat others.txt)"
grep -q '^sprite12 convert : SPRITES/VAISSEAU.BMP : [0-9]* pixels sont transparents (la couleur 0 d.un BMP de 4 bits)$' err.txt ||
  fail "convert ne dit pas ce que la couleur 0 de VAISSEAU.BMP rend transparent : $(cat err.txt)"
for name in BALLE COEUR VAISSEAU PAL; do
  [ -s "SPRITES/$name.spt" ] && [ -s "SPRITES/$name.msk" ] || fail "$name.spt ou $name.msk manque"
done
[ "$(stat -c %s SPRITES/VAISSEAU.spt)" -eq 2604 ] || fail "VAISSEAU.spt n'a pas 2604 octets"

# The same files as the interactive conversion with the straightening keys.
mkdir keyed && cp SPRITES/*.BMP keyed/ && mkdir keyed/SPRITES && mv keyed/*.BMP keyed/SPRITES/
(cd keyed && "$bin" --headless --keys '4VAISSEAU{Enter}{Right*2}{Enter}xCOEUR{Enter}{Left}{Enter}xBALLE{Enter}{Enter}x' \
  >/dev/null 2>&1)
for name in VAISSEAU COEUR BALLE; do
  cmp -s "SPRITES/$name.spt" "keyed/SPRITES/$name.spt" || fail "$name.spt diffère de la conversion au clavier"
  cmp -s "SPRITES/$name.msk" "keyed/SPRITES/$name.msk" || fail "$name.msk diffère de la conversion au clavier"
done

# The sample sheet: eight frames of 16x16, one complete array each.
expect 0 "convert --grid" -- convert --mask --grid 16x16 SPRITES/PIECE.PNG
[ "$(stat -c %s SPRITES/PIECE.spt)" -eq $((8 * (4 + 4 * 16 * 2))) ] || fail "PIECE.spt n'a pas 8 tableaux de 16x16"
expect 0 "info de la planche" -- info SPRITES/PIECE.spt
grep -q '^  images             : 8 tableaux complets de 66 mots' out.txt || fail "info PIECE.spt : $(cat out.txt)"
expect 0 "render --frame" -- render SPRITES/PIECE.spt --frame 7 -o p7.png
expect 1 "render --frame au-delà" -- render SPRITES/PIECE.spt --frame 8 -o p8.png

expect 0 "render" -- render SPRITES/VAISSEAU.spt -o v.png --scale 2
head -c 8 v.png | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' || fail "v.png n'est pas un PNG"
expect 0 "render --over" -- render SPRITES/BALLE.spt --over SPRITES/VAISSEAU.BMP --mask SPRITES/BALLE.msk --at 60,14 -o o.png
[ -s o.png ] || fail "pas de o.png"
expect 0 "info --basic" -- info --basic SPRITES/VAISSEAU.spt
grep -q '^DIM VaisseauSpr(0 TO 1301) AS INTEGER' out.txt || fail "info --basic : pas de DIM ($(head -3 out.txt))"
grep -q "^' PUT (x, y), VaisseauMsk(0), AND" out.txt || fail "info --basic : pas de PUT AND en commentaire"
grep -q '^AfficheSprite 0, 0, VaisseauSpr(), VaisseauMsk(), 0' out.txt || fail "info --basic : pas d'AfficheSprite en (0, 0)"
grep -q '^PUT ' out.txt && fail "info --basic : un PUT du module aux x et y que rien ne donne"
grep -q '^SUB AfficheSprite (x AS INTEGER, y AS INTEGER' out.txt || fail "info --basic : pas de SUB AfficheSprite"
# For QuickBASIC under DOS: CR LF after every line, the last one too, and nothing on standard output.
expect 0 "info --basic -o" -- info --basic SPRITES/VAISSEAU.spt -o JEU.BAS
[ -s out.txt ] && fail "info --basic -o écrit sur la sortie standard"
[ "$(grep -c $'\r$' JEU.BAS)" -eq "$(wc -l < JEU.BAS)" ] && [ "$(tail -c 2 JEU.BAS | od -An -tx1)" = " 0d 0a" ] ||
  fail "JEU.BAS n'a pas des fins de ligne CR LF"
cp SPRITES/BALLE.BMP vaisseau_du_joueur.bmp
expect 0 "convert d'un nom trop long pour DOS" -- convert vaisseau_du_joueur.bmp
grep -qx "sprite12 convert : nom trop long pour DOS (8.3) : vaisseau_du_joueur.spt" err.txt || fail "pas d'avertissement 8.3 : $(cat err.txt)"
expect 1 "convert --dos-names d'un nom trop long" -- convert --dos-names vaisseau_du_joueur.bmp SPRITES/BALLE.BMP
[ -s SPRITES/BALLE.SPT ] && [ ! -e VAISSEAU_DU_JOUEUR.SPT ] || fail "convert --dos-names : $(cat err.txt)"
expect 0 "info" -- info SPRITES/COEUR.BMP
grep -q 'largeur droite     : 31 (dans l.afficheur : flèche gauche 1 fois depuis 32)' out.txt || fail "info COEUR : $(cat out.txt)"

# The sample animation: eight frames of its Aseprite file, their durations and
# tags for the game, a GIF of them, and the preview stepped to frame 2 without
# a window.
expect 0 "convert du fichier Aseprite" -- convert --mask SPRITES/MARCHE.ASE
[ "$(stat -c %s SPRITES/MARCHE.spt)" -eq $((8 * (4 + 4 * 32 * 3))) ] || fail "MARCHE.spt n'a pas 8 tableaux de 24x32"
expect 0 "info du fichier Aseprite" -- info SPRITES/MARCHE.ASE
grep -q '^  image 7            : 250 ms, saut$' out.txt && grep -q '^  étiquette          : marche : images 0 à 5, en avant$' out.txt ||
  fail "info MARCHE.ASE : $(cat out.txt)"
expect 0 "info --basic du sprite" -- info --basic SPRITES/MARCHE.spt
grep -qx 'DATA 100,100,100,100,100,100,150,250' out.txt && grep -qx "CONST MarcheFirst = 0, MarcheLast = 5 ' en avant" out.txt &&
  grep -qx "CONST SautFirst = 6, SautLast = 7 ' aller-retour" out.txt || fail "info --basic MARCHE.spt : $(cat out.txt)"
expect 0 "render --animate" -- render --animate SPRITES/MARCHE.spt -o m.gif
[ "$(identify -format '%T ' m.gif)" = "10 10 10 10 10 10 15 25 " ] || fail "m.gif : $(identify m.gif)"
expect 0 "preview sans fenêtre" -- preview SPRITES/MARCHE.spt --headless --keys '{Right}{Right}{Esc}' --screenshot p.png \
  --text-dump p.txt
grep -q '^Image 2 (de 0 à 7) : 100 ms, marche   vitesse x1   en pause$' p.txt || fail "preview : $(tail -1 p.txt)"
expect 0 "render --frame 2" -- render SPRITES/MARCHE.spt --frame 2 -o f2.png
[ "$(convert p.png -crop 24x32+0+0 +repage rgb:- | md5sum)" = "$(convert f2.png rgb:- | md5sum)" ] ||
  fail "preview ne montre pas l'image 2"

echo x > SPRITES/CASSE.BMP
expect 1 "un fichier refusé parmi d'autres" -- convert SPRITES/BALLE.BMP SPRITES/CASSE.BMP
[ "$(grep -vc 'BALLE.BMP : 128 pixels sont transparents' err.txt)" -eq 1 ] &&
  grep -q 'CASSE.BMP : ce n.est pas une image (BMP, PNG, GIF ou Aseprite) mais un fichier texte' err.txt || fail "message : $(cat err.txt)"

# Help in French on every command.
expect 0 "help" -- help
grep -q "Usage : sprite12" out.txt && grep -q "convert" out.txt || fail "help : $(head -2 out.txt)"
for command in convert render info preview; do
  expect 0 "$command --help" -- "$command" --help
  grep -q "Usage : sprite12 $command" out.txt || fail "$command --help : $(head -1 out.txt)"
  expect 0 "help $command" -- help "$command"
  grep -q "Usage : sprite12 $command" out.txt || fail "help $command : $(head -1 out.txt)"
done

# A bad command line: status 2 and one line.
bad() {
  expect 2 "$*" -- "$@"
  [ "$(wc -l < err.txt)" -eq 1 ] || fail "$* : $(wc -l < err.txt) lignes sur stderr"
  grep -q "^sprite12 : .*(voir sprite12" err.txt || fail "$* : $(cat err.txt)"
}
bad convert
bad convert --inconnue SPRITES/BALLE.BMP
bad convert --out
bad render SPRITES/BALLE.spt
bad render SPRITES/BALLE.spt -o x.png --scale 0
bad render SPRITES/BALLE.spt -o x.png --over SPRITES/VAISSEAU.BMP
bad render SPRITES/BALLE.spt -o x.png --over SPRITES/VAISSEAU.BMP --mask SPRITES/BALLE.msk --at 3
bad info
bad preview
bad preview SPRITES/MARCHE.ASE --delay 5 --headless
bad render --animate SPRITES/MARCHE.spt -o m.gif --frame 2
bad help nulle
bad --headless convert SPRITES/BALLE.BMP
bad inconnue

# Without PAL.BMP, a picture taken colour by colour is in the standard colours, said in good French.
mkdir sans_palette
convert -size 4x2 xc:'#0000AA' PNG24:sans_palette/bleu.png
(cd sans_palette && "$bin" info bleu.png >../bleu.txt 2>&1 </dev/null) || fail "info bleu.png : $(cat bleu.txt)"
grep -qF "registres          : couleur par couleur, dans la palette des 16 couleurs standard" bleu.txt ||
  fail "info sans PAL.BMP : $(grep registres bleu.txt)"

# On a terminal, several files show a progress line.
if command -v script >/dev/null 2>&1; then
  script -qec "'$bin' convert SPRITES/BALLE.BMP SPRITES/COEUR.BMP" /dev/null >tty.txt 2>&1 </dev/null
  grep -q "Conversion : 1/2 faits, en cours : SPRITES/COEUR.BMP" tty.txt || fail "pas de ligne d'avancement sur un terminal"
fi

if [ "$failures" -eq 0 ]; then echo "commandes : tout est bon"; else exit 1; fi
