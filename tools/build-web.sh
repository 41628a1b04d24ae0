#!/usr/bin/env bash
# Builds sprite12's page into build-web/ (incremental): index.html, its style
# and scripts, sprite12.js and sprite12.wasm, from the same sources as the
# native program (web/CMakeLists.txt), with Debian's emscripten. Installs what
# is missing first (root or sudo for apt-get). bash tools/serve-web.sh serves it.
# --quiet: the build's progress is left out; its errors still show, on stderr.
set -euo pipefail
cd "$(dirname "$0")/.."

# node-acorn: emscripten's JavaScript optimizer.
bash tools/install-deps.sh emscripten node-acorn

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
