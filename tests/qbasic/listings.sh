#!/usr/bin/env bash
# The listings of info --basic and --data run by qbjc, a QBasic compiler
# written by others (tests/qbasic/run.mjs), their screens against the test's
# own reader of the sprite and mask files. Skipped without node and npm (the
# machine's, or Debian's that tools/test.sh installs) or where qbjc cannot be
# installed.
# $1: the sprite12 binary; $2: the folder that holds SPRITES/.
set -u
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "$1")
command -v npm >/dev/null && command -v node >/dev/null || { echo "ni node ni npm ici"; exit 77; }
# The versions of package-lock.json, again whenever it changes (as tests/web).
if [ ! -f "$here/node_modules/.package-lock.json" ] || [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error) || { echo "qbjc ne s'installe pas ici"; exit 77; }
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && node "$here/listings.mjs" "$bin" "$2/SPRITES/BALLE.BMP"
