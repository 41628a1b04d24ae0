#!/usr/bin/env bash
# Installs the Debian 12 packages sprite12 builds, runs and tests with, and
# the further packages named as arguments (tools/fuzz.sh: clang; the web build:
# emscripten...); does nothing when they are all there. Needs root or sudo for apt-get.
set -euo pipefail

packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev libcli11-dev libgtest-dev
          console-data xvfb xauth xdotool netpbm imagemagick
          # the yardstick of the palettes' quality (tests) and speed (bench.sh)
          pngquant
          # the Debian package (dpkg-shlibdeps, file) and its checks (man, desktop-file-validate)
          dpkg-dev file man-db desktop-file-utils
          "$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installation de : ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
