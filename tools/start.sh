#!/usr/bin/env bash
# Sets up, builds and starts sprite12 in its window on the sample folder SPRITES/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
exec ./build/sprite12 "$@"
