# shellcheck shell=bash
# What an installed sprite12 must hold and do, wherever it is installed: under
# the prefix of cmake --install, or in the usr/ of an unpacked package.
# Sourced after lib.sh (fail, the work folder), with SPRITE12_MODULE_DIR the
# window module's folder below the prefix (lib/ARCH/sprite12).

# array_bytes PICTURE: the size of the image array of GET for PICTURE in
# SCREEN 12, 4 + 4*H*INT((W+7)/8), from ImageMagick's reading of its size.
array_bytes() {
  local width height
  read -r width height < <(identify -format '%w %h\n' "$1")
  echo $((4 + 4 * height * ((width + 7) / 8)))
}

# converted DESCRIPTION FOLDER: choice 4 wrote BALLE's sprite and mask there.
converted() {
  local want file
  want=$(array_bytes "$2/BALLE.BMP")
  for file in BALLE.spt BALLE.msk; do
    [ "$(stat -c %s "$2/$file" 2>/dev/null)" = "$want" ] || fail "$1 : $file absent ou pas de $want octets"
  done
}

# check_installed ROOT SOURCE VERSION: ROOT (a prefix) holds sprite12 VERSION
# with the samples of SOURCE/SPRITES, and it works from there.
check_installed() {
  local root=$1 source=$2 version=$3 label=$1
  local doc=$root/share/doc/sprite12 man=$root/share/man/man1 sample file
  for file in bin/sprite12 bin/sprite12-fenetre; do
    [ -x "$root/$file" ] || fail "$label : $file absent ou non exécutable"
  done
  for file in "$SPRITE12_MODULE_DIR/sprite12_window.so" share/applications/sprite12.desktop share/doc/sprite12/copyright \
              share/man/man1/sprite12.1.gz; do
    [ -f "$root/$file" ] || fail "$label : $file absent"
  done
  [ "$(readlink "$man/sprite12-fenetre.1.gz")" = sprite12.1.gz ] || fail "$label : la page de sprite12-fenetre n'est pas celle de sprite12"
  for sample in "$source"/SPRITES/*.BMP "$source"/SPRITES/*.PNG; do
    cmp -s "$sample" "$doc/exemples/SPRITES/${sample##*/}" || fail "$label : exemple ${sample##*/} absent ou changé"
  done

  # The icons: BALLE on a transparent square, its centre in BALLE's colour.
  local ball_centre size icon
  ball_centre=$(convert "$source/SPRITES/BALLE.BMP" -format '%[pixel:p{11,11}]' info:)
  for size in 48 256; do
    icon=$root/share/icons/hicolor/${size}x$size/apps/sprite12.png
    [ "$(identify -format '%m %w %h' "$icon" 2>/dev/null)" = "PNG $size $size" ] || fail "$label : icône de $size absente ou d'une autre taille"
    [ "$(convert "$icon" -format '%[fx:p{0,0}.a] %[fx:p{w-1,h-1}.a]' info: 2>/dev/null)" = "0 0" ] ||
      fail "$label : les coins de l'icône de $size ne sont pas transparents"
    [ "$(convert "$icon" -alpha off -format "%[pixel:p{$((size / 2)),$((size / 2))}]" info: 2>/dev/null)" = "$ball_centre" ] ||
      fail "$label : le centre de l'icône de $size n'a pas la couleur de BALLE ($ball_centre)"
  done

  local got
  got=$("$root/bin/sprite12" --version 2>&1)
  [ "$got" = "sprite12 $version" ] || fail "$label : --version dit « $got »"

  # A headless run on a copy of the installed samples.
  mkdir -p "$work/run" && cp -r "$doc/exemples/SPRITES" "$work/run/"
  (cd "$work/run" && "$root/bin/sprite12" --headless --keys '4BALLE{Enter}{Enter}{Esc}' >/dev/null 2>"$work/run.err" </dev/null) ||
    fail "$label : la conversion sans fenêtre a échoué ($(head -c 300 "$work/run.err"))"
  converted "$label, sans fenêtre" "$work/run/SPRITES"
  rm -rf "$work/run"

  # Asked for a window with no display, the binary loads the module of its module folder.
  rm -f "$work"/trace.*
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/trace" \
    "$root/bin/sprite12" >/dev/null 2>"$work/window.err" </dev/null
  grep -q "calling init: $root/$SPRITE12_MODULE_DIR/sprite12_window.so" "$work"/trace.* ||
    fail "$label : le module de $SPRITE12_MODULE_DIR/ n'a pas été chargé ($(head -c 300 "$work/window.err"))"
  grep -q "Impossible d'ouvrir une fenêtre" "$work/window.err" || fail "$label : sans affichage, $(cat "$work/window.err")"
  rm -f "$work"/trace.*

  check_launcher "$root" "$label"
  check_manual_page "$man/sprite12.1.gz" "$version" "$label"
  check_desktop_entry "$root" "$label"
}

# check_launcher ROOT LABEL: sprite12-fenetre, from another folder, with a
# HOME of its own (a space in its name), copies the samples once and opens
# the program in ~/sprite12, then leaves the user's files as they are.
check_launcher() {
  local root=$1 label=$2 home="$work/maison de test"
  local launcher=$root/bin/sprite12-fenetre
  mkdir -p "$home"
  (cd / && HOME=$home "$launcher" --headless --keys '4BALLE{Enter}{Enter}{Esc}' >/dev/null 2>"$work/launcher.err" </dev/null) ||
    fail "$label : sprite12-fenetre a échoué ($(head -c 300 "$work/launcher.err"))"
  local sample
  for sample in "$root"/share/doc/sprite12/exemples/SPRITES/*; do
    cmp -s "$sample" "$home/sprite12/SPRITES/${sample##*/}" || fail "$label : sprite12-fenetre n'a pas copié ${sample##*/}"
  done
  converted "$label, sprite12-fenetre" "$home/sprite12/SPRITES"

  # The second time, what the user removed or added stays so.
  rm -f "$home/sprite12/SPRITES/COEUR.BMP"
  echo "mes notes" >"$home/sprite12/SPRITES/NOTES.TXT"
  (cd / && HOME=$home "$launcher" --headless --keys '{Esc}' >/dev/null 2>"$work/launcher.err" </dev/null) ||
    fail "$label : sprite12-fenetre, la deuxième fois, a échoué ($(head -c 300 "$work/launcher.err"))"
  [ ! -e "$home/sprite12/SPRITES/COEUR.BMP" ] || fail "$label : sprite12-fenetre a remis COEUR.BMP"
  [ "$(cat "$home/sprite12/SPRITES/NOTES.TXT")" = "mes notes" ] || fail "$label : sprite12-fenetre a touché NOTES.TXT"
  converted "$label, sprite12-fenetre la deuxième fois" "$home/sprite12/SPRITES"
  [ -z "$(find "$home" -maxdepth 1 -name '.sprite12*')" ] || fail "$label : sprite12-fenetre a laissé $(ls -A "$home")"

  # A ~/sprite12 that is a file is no working directory, and stays a file.
  rm -rf "$home" && mkdir -p "$home" && echo "un fichier" >"$home/sprite12"
  (cd / && HOME=$home "$launcher" --headless --keys '{Esc}' >/dev/null 2>"$work/launcher.err" </dev/null)
  local status=$?
  [ "$status" -eq 1 ] || fail "$label : sprite12-fenetre sur un fichier ~/sprite12 : code $status au lieu de 1"
  grep -q "^sprite12-fenetre : .*n'est pas un répertoire" "$work/launcher.err" || fail "$label : $(cat "$work/launcher.err")"
  [ "$(cat "$home/sprite12")" = "un fichier" ] || fail "$label : sprite12-fenetre a touché le fichier ~/sprite12"

  # Without the samples (a system that leaves out /usr/share/doc), the window
  # opens in an empty ~/sprite12 and says that PAL.BMP is missing.
  rm -rf "$home" && mkdir -p "$home" "$work/alone/bin"
  cp "$root/bin/sprite12" "$launcher" "$work/alone/bin/"
  (cd / && HOME=$home "$work/alone/bin/sprite12-fenetre" --headless --keys '{Esc}' >/dev/null 2>"$work/launcher.err" </dev/null)
  status=$?
  [ "$status" -eq 1 ] || fail "$label : sprite12-fenetre sans exemples : code $status au lieu de 1"
  grep -q "^sprite12-fenetre : exemples introuvables" "$work/launcher.err" && grep -q 'PAL.BMP' "$work/launcher.err" ||
    fail "$label : sans exemples, $(cat "$work/launcher.err")"
  [ -d "$home/sprite12" ] && [ -z "$(ls -A "$home/sprite12")" ] || fail "$label : sans exemples, ~/sprite12 n'est pas un dossier vide"
  rm -rf "$work/alone"

  (cd / && env -u HOME "$launcher" --headless --keys '{Esc}' >/dev/null 2>"$work/launcher.err" </dev/null)
  status=$?
  [ "$status" -eq 1 ] || fail "$label : sprite12-fenetre sans HOME : code $status au lieu de 1"
  grep -q "^sprite12-fenetre : la variable HOME" "$work/launcher.err" || fail "$label : sans HOME, $(cat "$work/launcher.err")"
  rm -rf "$home"
}

# check_manual_page PAGE VERSION LABEL: man renders PAGE without a warning,
# in French, for this version.
check_manual_page() {
  local page=$1 version=$2 label=$3
  LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat man --warnings -l "$page" >"$work/man.txt" 2>&1 ||
    fail "$label : man -l a échoué : $(head -c 300 "$work/man.txt")"
  ! grep -qi warning "$work/man.txt" || fail "$label : man -l avertit : $(grep -i -m3 warning "$work/man.txt")"
  grep -qF "sprite12 $version" "$work/man.txt" || fail "$label : la page ne dit pas la version $version"
  grep -qF 'SPRITES\PAL.BMP' "$work/man.txt" || fail "$label : la page ne dit pas SPRITES\\PAL.BMP"
}

# check_desktop_entry ROOT LABEL: the menu entry is valid, starts the launcher
# installed beside sprite12 and names the installed icon.
check_desktop_entry() {
  local root=$1 label=$2 entry=$1/share/applications/sprite12.desktop
  desktop-file-validate "$entry" >"$work/desktop.txt" 2>&1 || fail "$label : desktop-file-validate : $(cat "$work/desktop.txt")"
  [ ! -s "$work/desktop.txt" ] || fail "$label : desktop-file-validate dit : $(cat "$work/desktop.txt")"
  local exec icon
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -x "$root/bin/$exec" ] || fail "$label : l'entrée lance « $exec », absent de bin/"
  [ -f "$root/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "$label : l'entrée nomme l'icône « $icon », absente"
}
