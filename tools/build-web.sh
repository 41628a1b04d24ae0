#!/usr/bin/env bash
# Builds sprite12's page into build-web/ (incremental): index.html, its style
# and scripts, sprite12.js and sprite12.wasm, from the same sources as the
# native program (web/CMakeLists.txt), with Debian's emscripten. Installs what
# is missing first (root or sudo for apt-get). bash tools/serve-web.sh serves it.
set -euo pipefail
cd "$(dirname "$0")/.."

# node-acorn: emscripten's JavaScript optimizer; console-data: the font;
# libcli11-dev: the commands' command line.
packages=(emscripten node-acorn cmake make console-data libcli11-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installation de : ${missing[*]}"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# Debian's emscripten finds Debian's acorn there.
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4
# emcmake says which configuration it runs: only a failure is worth a word.
if ! configured=$(emcmake cmake -S web -B build-web -DCMAKE_BUILD_TYPE=Release 2>&1); then
  echo "$configured" >&2
  exit 1
fi
if [ "${1:-}" = --quiet ]; then
  cmake --build build-web -j "$jobs" >/dev/null
else
  cmake --build build-web -j "$jobs"
fi
