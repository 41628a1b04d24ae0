#!/usr/bin/env bash
# Every command, given for each of its files a file of another kind than it
# takes, says what the file is, by its first bytes, and what it wanted: one
# table of command x file kind -> message. The pictures are ImageMagick's, the
# Aseprite file the sample, the sprite and mask made by hand.
# $1: the sprite12 binary; $2: the folder that holds SPRITES/.
set -u
# shellcheck source=tests/lib.sh
source "$(dirname "$0")/lib.sh"

convert -size 4x3 xc:'#AA0000' PNG8:orb.png
convert -size 4x3 xc:'#AA0000' -type Palette BMP3:orb.bmp
convert -size 4x3 xc:'#AA0000' orb.gif
cp SPRITES/MARCHE.ASE marche.ase
cp orb.png png.spt
# 2x1 pixels: the width, the height, then one plane byte (and its padding) per plane.
printf '\002\000\001\000\000\000\000\000' >s.spt
printf '\002\000\001\000\377\377\377\377' >s.msk
cp s.spt sprite.bmp
cp SPRITES/VAISSEAU.BMP fond.bmp
printf 'Une liste de courses.\n' >notes.txt
cp notes.txt texte.png
: >vide.bmp
printf '\000\000\377\376\001\002\003\004' >bruit.bin

picture="ce n'est pas une image (BMP, PNG, GIF ou Aseprite) mais"
sprite="ce n'est pas un sprite ni un masque mais"
either="ce n'est ni une image (BMP, PNG, GIF ou Aseprite) ni un sprite mais"
made="(sprite12 convert en fait un sprite)"
unknown="un fichier d'un format inconnu (sprite de 0x-257 : il faut de 1x1 à 640x480)"

# Each case: the command and its arguments, @ standing for the file; the
# file; the message after "sprite12 COMMAND : FILE : ", or "ok" for a file the
# command takes; for info, the kind that heads its report. Where a command takes pictures, the kinds of no picture;
# where it takes sprites and masks, the pictures and the others; a palette is a picture.
cases=(
  "convert @|s.spt|$picture un sprite"
  "convert @|s.msk|$picture un masque"
  "convert @|sprite.bmp|$picture un sprite"
  "convert @|notes.txt|$picture un fichier texte"
  "convert @|texte.png|$picture un fichier texte"
  "convert @|vide.bmp|$picture un fichier vide"
  "convert @|bruit.bin|$picture un fichier d'un format inconnu"
  "convert @|orb.gif|ok"
  "palette -o P.BMP @|s.spt|$picture un sprite"
  "palette -o P.BMP @|texte.png|$picture un fichier texte"
  "palette -o P.BMP @|vide.bmp|$picture un fichier vide"
  "palette -o P.BMP @|marche.ase|ok"
  "render @ -o r.png|orb.png|$sprite une image PNG $made"
  "render @ -o r.png|orb.bmp|$sprite une image BMP $made"
  "render @ -o r.png|orb.gif|$sprite une image GIF $made"
  "render @ -o r.png|marche.ase|$sprite un fichier Aseprite $made"
  "render @ -o r.png|png.spt|$sprite une image PNG $made"
  "render @ -o r.png|notes.txt|$sprite un fichier texte"
  "render @ -o r.png|vide.bmp|$sprite un fichier vide"
  "render @ -o r.png|bruit.bin|$sprite $unknown"
  "render @ -o r.png|s.msk|ok"
  "render s.spt --over fond.bmp --mask @ -o r.png|orb.png|$sprite une image PNG $made"
  "render s.spt --over fond.bmp --mask @ -o r.png|notes.txt|$sprite un fichier texte"
  "render s.spt --over @ --mask s.msk -o r.png|s.spt|$picture un sprite"
  "render s.spt --over @ --mask s.msk -o r.png|texte.png|$picture un fichier texte"
  "render s.spt --over @ --mask s.msk -o r.png|orb.gif|ok"
  "render --animate @ -o r.gif|notes.txt|$either un fichier texte"
  "render --animate @ -o r.gif|bruit.bin|$either $unknown"
  "render --animate @ -o r.gif|texte.png|$picture un fichier texte"
  "render --animate @ -o r.gif|png.spt|$sprite une image PNG $made"
  "render --animate @ -o r.gif|orb.bmp|ok"
  "info @|notes.txt|$either un fichier texte|fichier texte"
  "info @|bruit.bin|$either $unknown|format inconnu"
  "info @|texte.png|$picture un fichier texte|fichier texte"
  "info @|vide.bmp|$picture un fichier vide|fichier vide"
  "info @|png.spt|$sprite une image PNG $made|PNG"
  "info --basic @|notes.txt|$either un fichier texte"
  "info --data @|orb.png|$sprite une image PNG $made"
  "info --data @|texte.png|$sprite un fichier texte"
  "info @|s.msk|ok"
  "preview @ --headless --keys {Esc}|notes.txt|$either un fichier texte"
  "preview @ --headless --keys {Esc}|png.spt|$sprite une image PNG $made"
  "preview s.spt --over @ --headless --keys {Esc}|s.msk|$picture un masque"
  "preview @ --headless --keys {Esc}|orb.gif|ok"
  "convert --palette @ orb.png|notes.txt|$picture un fichier texte"
  "convert --palette @ orb.png|s.spt|$picture un sprite"
  "convert --palette @ orb.png|vide.bmp|$picture un fichier vide"
  "convert --palette @ orb.png|orb.gif|ok"
  "palette --keep-from @ -o P.BMP orb.png|s.msk|$picture un masque"
  "render s.spt --palette @ -o r.png|texte.png|$picture un fichier texte"
  "preview s.spt --palette @ --headless --keys {Esc}|bruit.bin|$picture un fichier d'un format inconnu"
)
for case in "${cases[@]}"; do
  IFS='|' read -r words file said heading <<<"$case"
  # shellcheck disable=SC2086 # the words of a case are its arguments
  set -- ${words//@/$file}
  if [ "$said" = ok ]; then
    expect 0 "$*" -- "$@"
    continue
  fi
  expect 1 "$*" -- "$@"
  grep -qxF "sprite12 $1 : $file : $said" err.txt || fail "$* : $(cat err.txt) au lieu de « $said »"
  if [ -n "$heading" ]; then
    [ "$(head -n 2 out.txt)" = "$file : $heading"$'\n'"  refusé             : $said" ] ||
      fail "$* : le rapport commence par $(head -n 2 out.txt) au lieu de « $file : $heading »"
  fi
done
rm -f P.BMP r.png r.gif

if [ "$failures" -eq 0 ]; then echo "sortes de fichiers : tout est bon"; else exit 1; fi
