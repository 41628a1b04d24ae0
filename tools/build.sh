#!/usr/bin/env bash
# Installs what is missing and builds sprite12 into build/ (incremental).
# --quiet: the build's progress is left out; its errors still show, on stderr.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "${1:-}" = --quiet ]; then
  cmake --build build -j "$jobs" >/dev/null
else
  cmake --build build -j "$jobs"
fi
