#!/usr/bin/env bash
# Sets up, builds and runs every test of sprite12.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4
ctest --test-dir build --output-on-failure -j "$jobs"
