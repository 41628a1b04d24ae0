#!/usr/bin/env bash
# Hostile input as a user or a script may give it: empty and overlong names,
# named pipes, folders and links where files are expected, a file-size limit,
# folders that cannot be written, huge key counts and scripts, positions near
# the integer limits. Each row: the exit status, the French reason on stderr, and the
# folder as it was (or with only the files the row may write).
# $1: the sprite12 binary; $2: the folder that holds SPRITES/.
set -u
# shellcheck source=tests/lib.sh
source "$(dirname "$0")/lib.sh"

"$bin" convert --mask SPRITES/BALLE.BMP SPRITES/VAISSEAU.BMP >/dev/null 2>&1 || fail "préparation : convert"
run_bin=$bin
mkfifo tube.bmp tube.spt
ln -s boucle.bmp boucle.bmp
mkdir dossier

# Everything below the work folder, with the size of each file.
listing() { find . -path ./out.txt -prune -o -path ./err.txt -prune -o -printf '%p %s %y\n' | sort; }

# row STATUS REASON -- ARGS...: sprite12 ARGS gives STATUS, REASON on stderr
# (in French, never an English system message), and leaves the folder as it
# was. The binary runs behind the command in the array `through`, if any.
through=()
row() {
  local want=$1 reason=$2; shift 3
  local before after got
  before=$(listing)
  timeout 20 "${through[@]}" "$run_bin" "$@" >out.txt 2>err.txt </dev/null
  got=$?
  after=$(listing)
  local what="sprite12 $*"
  [ "$got" -eq 124 ] && { fail "$what : bloqué plus de 20 s"; return; }
  [ "$got" -eq "$want" ] || fail "$what : code $got au lieu de $want ($(head -c 300 err.txt))"
  [ -z "$reason" ] || grep -qF -- "$reason" err.txt || fail "$what : pas de « $reason » dans : $(head -c 300 err.txt)"
  grep -qiE "no such|denied|too large|too long|not a directory|symbolic links|exists" err.txt &&
    fail "$what : message système en anglais : $(head -c 300 err.txt)"
  [ "$before" = "$after" ] || fail "$what : le dossier a changé : $(diff <(echo "$before") <(echo "$after") | head -5)"
}

# 1. Empty names: a bad command line.
row 2 "nom de fichier vide" -- convert ""
row 2 "nom de fichier vide" -- render "" -o x.png
row 2 "nom de fichier vide" -- render SPRITES/BALLE.spt -o ""
row 2 "nom de fichier vide" -- convert --palette "" SPRITES/BALLE.BMP
row 2 "nom de fichier vide" -- info ""
row 2 "nom de fichier vide" -- palette -o "" SPRITES/BALLE.BMP
row 2 "nom de fichier vide" -- palette -o x.bmp --keep-from ":1" SPRITES/BALLE.BMP
row 2 "nom de fichier vide" -- --headless --keys '' --screenshot ""

# 2. Named pipes, refused before they are opened; folders and links too.
row 1 "ce n'est pas un fichier ordinaire" -- info tube.bmp
row 1 "ce n'est pas un fichier ordinaire" -- convert tube.bmp
row 1 "ce n'est pas un fichier ordinaire" -- render tube.spt -o x.png
row 1 "c'est un répertoire" -- convert dossier
row 1 "ce n'est pas un fichier ordinaire" -- palette -o x.bmp tube.bmp SPRITES/BALLE.BMP
row 1 "c'est un répertoire" -- palette -o dossier SPRITES/BALLE.BMP
row 1 "trop de liens symboliques" -- convert boucle.bmp
row 1 "n'est pas un répertoire" -- convert SPRITES/BALLE.BMP/x.bmp
row 1 "nom trop long" -- convert "$(printf 'n%.0s' $(seq 300)).bmp"
mv SPRITES/PAL.BMP pal.bmp && mkfifo SPRITES/PAL.BMP
row 1 "ce n'est pas un fichier ordinaire" -- render SPRITES/BALLE.spt -o x.png
row 1 "ce n'est pas un fichier ordinaire" -- --headless --keys ''
rm SPRITES/PAL.BMP && mv pal.bmp SPRITES/PAL.BMP

# 3. A file-size limit: the write fails and says so, and leaves nothing.
through=(sh -c 'ulimit -f 1 && exec "$@"' limite)
row 1 "fichier trop gros" -- convert --mask SPRITES/VAISSEAU.BMP --out dossier
row 1 "fichier trop gros" -- render SPRITES/VAISSEAU.spt --scale 8 -o grand.png
row 1 "fichier trop gros" -- palette -o dossier/jeu.bmp SPRITES/VAISSEAU.BMP
row 1 "fichier trop gros" -- --headless --keys '{Esc}' --screenshot grand.png
through=()

# 4-5. Key scripts: counts stay counts, of 100000 at most; a folder is no
# script; a script of 4 Mio is read, from a file or a pipe, and one byte more
# is refused (/dev/zero too, without reading it to its end).
row 0 "" -- --headless --keys '{ahead}{Right*100000}{Esc}'
row 0 "" -- --headless --keys '{Right*100000}{Esc}'
row 2 "nombre de répétitions incorrect dans {Right*100001} (de 1 à 100000)" -- --headless --keys '{Right*100001}'
row 2 "nombre de répétitions incorrect dans {F1*1000000000}" -- --headless --keys '{F1*1000000000}'
row 2 "impossible de lire le script dossier : c'est un répertoire" -- --headless --keys-file dossier
{ printf '{Esc}'; head -c $((4 * 1024 * 1024 - 5)) /dev/zero | tr '\0' a; } >plein.txt
{ cat plein.txt; printf a; } >trop.txt
mkfifo tube.txt
too_long="impossible de lire le script %s : plus de 4 Mio, la taille la plus grande d'un script de touches"
row 0 "" -- --headless --keys-file plein.txt
# shellcheck disable=SC2059
row 2 "$(printf "$too_long" trop.txt)" -- --headless --keys-file trop.txt
# shellcheck disable=SC2059
row 2 "$(printf "$too_long" /dev/zero)" -- --headless --keys-file /dev/zero
cat plein.txt >tube.txt &
row 0 "" -- --headless --keys-file tube.txt
wait
cat trop.txt >tube.txt 2>/dev/null &
# shellcheck disable=SC2059
row 2 "$(printf "$too_long" tube.txt)" -- --headless --keys-file tube.txt
wait
rm plein.txt trop.txt tube.txt

# 6. Positions near the integer limits.
row 1 "dépasse le fond" -- render SPRITES/BALLE.spt --over SPRITES/VAISSEAU.BMP --mask SPRITES/BALLE.msk --at 2147483640,0 -o x.png
row 1 "dépasse le fond" -- render SPRITES/BALLE.spt --over SPRITES/VAISSEAU.BMP --mask SPRITES/BALLE.msk --at 0,-2147483648 -o x.png
row 2 "--at attend X,Y" -- render SPRITES/BALLE.spt --over SPRITES/VAISSEAU.BMP --mask SPRITES/BALLE.msk --at 2147483648,0 -o x.png
row 2 "--frame attend" -- render SPRITES/BALLE.spt --frame 99999999999 -o x.png

# 7. The longest name the file system takes is written, and nothing else.
long=$(printf 'L%.0s' $(seq 251))
cp SPRITES/BALLE.BMP "$long.BMP"
expect 0 "nom de 255 octets" -- convert --mask "$long.BMP"
[ -s "$long.spt" ] && [ -s "$long.msk" ] || fail "nom de 255 octets : $long.spt ou .msk manque"
ls -A | grep -q '^\.sprite12-' && fail "un fichier temporaire est resté"
rm -f "$long".*

# 8. Outputs that cannot be written: a folder in the way, a folder that cannot be written.
row 1 "Impossible d'écrire le texte de l'écran dossier : c'est un répertoire" -- --headless --keys '{Esc}' --text-dump dossier
row 1 "Impossible d'écrire la capture d'écran dossier : c'est un répertoire" -- --headless --keys '{Esc}' --screenshot dossier
mkdir fige && cp SPRITES/BALLE.BMP fige/ && cp SPRITES/BALLE.spt fige/ && chmod a-w fige
# As root the rights do not stop a write: the rows run as nobody, who owns
# nothing here, through a copy of the binary in the open work folder (nobody
# reaches neither the build folder nor a private temporary one).
protected=yes
if [ "$(id -u)" -eq 0 ]; then
  if command -v runuser >/dev/null && id nobody >/dev/null 2>&1; then
    chmod a+rx "$work" && cp "$bin" "$work/sprite12-copie" && run_bin=$work/sprite12-copie
    through=(runuser -u nobody --)
  else
    protected=no
    echo "runuser ou nobody absent : les dossiers protégés ne sont pas essayés en root"
  fi
fi
if [ "$protected" = yes ]; then
  row 1 "accès refusé" -- convert fige/BALLE.BMP
  row 1 "accès refusé" -- convert --mask --out fige SPRITES/BALLE.BMP
  row 1 "accès refusé" -- render fige/BALLE.spt -o fige/b.png
  row 1 "accès refusé" -- --headless --keys '{Esc}' --screenshot fige/e.png
  row 1 "accès refusé" -- --headless --keys '{Esc}' --text-dump fige/e.txt
fi
through=() run_bin=$bin
chmod u+w fige

# 9. Names that would become code in the QuickBASIC lines: --basic writes
# the folders of a relative path too, --data and an absolute path the name alone.
mkdir 'q"x' && cp SPRITES/BALLE.spt 'q"x/'
row 1 "sprite12 info : q\"x/BALLE.spt : ce nom ne peut pas s'écrire dans le code QuickBASIC : il contient un guillemet (\")" -- info --basic 'q"x/BALLE.spt'
row 0 "" -- info --data 'q"x/BALLE.spt'
row 0 "" -- info --basic "$PWD/q\"x/BALLE.spt"
rm -r 'q"x'

if [ "$failures" -eq 0 ]; then echo "entrées hostiles : tout est bon"; else exit 1; fi
