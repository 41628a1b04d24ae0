#!/usr/bin/env bash
# Installs what is missing and builds sprite12 into build/ (incremental):
# everything, or only the targets named (tools/start.sh: the program alone).
# --quiet: the build's progress is left out; its errors still show, on stderr.
set -euo pipefail
cd "$(dirname "$0")/.."
quiet=0
if [ "${1:-}" = --quiet ]; then quiet=1; shift; fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
bash tools/install-deps.sh
jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "$quiet" -eq 1 ]; then
  cmake --build build -j "$jobs" "${targets[@]}" >/dev/null
else
  cmake --build build -j "$jobs" "${targets[@]}"
fi
