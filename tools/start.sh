#!/usr/bin/env bash
# Sets up, builds and starts sprite12 in its window on the sample folder SPRITES/.
# Only the program and its window's module are built (the tests are
# tools/test.sh's); the build says nothing unless it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh --quiet sprite12 || { echo "sprite12 : la construction a échoué (voir ci-dessus)" >&2; exit 1; }
exec ./build/sprite12 "$@"
