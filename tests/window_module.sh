#!/usr/bin/env bash
# The window is a module loaded only when a window is asked for: the commands
# and the headless runs never map SDL, and a missing or broken module reads as
# any other window that cannot open.
# $1: the sprite12 binary; $2: the folder that holds SPRITES/; $3: the module;
# SPRITE12_MODULE_DIR in the environment: its folder below an installed prefix.
set -u
# shellcheck source=tests/lib.sh
source "$(dirname "$0")/lib.sh"
module=$(realpath "$3")

readelf -d "$bin" | grep NEEDED >needed.txt || fail "readelf ne lit pas $bin"
grep -qi sdl needed.txt && fail "l'exécutable dépend de SDL : $(grep -i sdl needed.txt)"

# libraries ARGS...: what the dynamic loader maps for a run of sprite12 with ARGS.
libraries() { LD_DEBUG=libs "$bin" "$@" </dev/null >/dev/null 2>libs.txt; }

for run in "--version" "--help" "convert SPRITES/BALLE.BMP" "info SPRITES/BALLE.BMP" "--headless --keys {Esc}"; do
  # shellcheck disable=SC2086 # the words of a run are its arguments
  libraries $run
  grep -q "libstdc++" libs.txt || fail "$run : LD_DEBUG ne dit rien, la vérification ne vaut pas"
  grep -qi "libSDL" libs.txt && fail "$run : SDL est chargé ($(grep -im1 libSDL libs.txt))"
done

# no_window DESCRIPTION BINARY: without a display, the window's run fails with
# the one French message, on one line, and the loader says nothing of its own.
no_window() {
  env -u DISPLAY -u WAYLAND_DISPLAY "$2" >out.txt 2>err.txt </dev/null
  local status=$?
  [ "$status" -eq 1 ] || fail "$1 : code $status au lieu de 1 ($(head -c 300 err.txt))"
  [ "$(wc -l <err.txt)" -eq 1 ] || fail "$1 : $(wc -l <err.txt) lignes sur stderr : $(cat err.txt)"
  grep -q "^sprite12 : Impossible d'ouvrir une fenêtre (pas d'affichage ?) : essayez --headless" err.txt ||
    fail "$1 : $(cat err.txt)"
}

# traced DESCRIPTION BINARY: no_window, with what the loader maps in traced.txt.
traced() {
  rm -f trace.*
  LD_DEBUG=libs LD_DEBUG_OUTPUT="$PWD/trace" no_window "$@"
  cat trace.* >traced.txt
}

# The window asked for, the module and SDL come in, whatever happens next.
traced "sans affichage" "$bin"
grep -q "calling init: .*$(basename "$module")" traced.txt || fail "sans affichage, le module n'a pas été chargé"
grep -qi "libSDL" traced.txt || fail "sans affichage, SDL n'a pas été chargé"

# Copies of the executable, each with the module where it would be found or not.
mkdir -p alone broken installed/bin "installed/$SPRITE12_MODULE_DIR"
cp "$bin" alone/sprite12
cp "$bin" broken/sprite12
printf 'pas une bibliothèque\n' >broken/"$(basename "$module")"
cp "$bin" installed/bin/sprite12
cp "$module" "installed/$SPRITE12_MODULE_DIR/"

no_window "sans module" alone/sprite12
grep -q "introuvable" err.txt || fail "sans module, le message ne dit pas qu'il est introuvable : $(cat err.txt)"
no_window "module abîmé" broken/sprite12
traced "module dans $SPRITE12_MODULE_DIR/" installed/bin/sprite12
grep -q "calling init: .*installed/$SPRITE12_MODULE_DIR/" traced.txt || fail "le module de $SPRITE12_MODULE_DIR/ n'a pas été chargé"

# SDL itself unusable: the module does not load.
mkdir -p fake
printf 'pas une bibliothèque\n' >fake/libSDL2-2.0.so.0
LD_LIBRARY_PATH="$PWD/fake" no_window "SDL abîmée" "$bin"

if [ "$failures" -eq 0 ]; then echo "module de la fenêtre : tout est bon"; else exit 1; fi
