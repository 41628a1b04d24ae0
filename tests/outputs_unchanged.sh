#!/usr/bin/env bash
# Every output of the build byte for byte as tests/expected/output_sums.txt
# records it (tools/output_sums.sh): a run whose status, standard output or
# error or any file written differs is shown with the line it had.
# $1: the build folder; $2: the source folder.
set -euo pipefail
expected=$2/tests/expected/output_sums.txt
got=$(mktemp)
trap 'rm -f "$got"' EXIT
bash "$2/tools/output_sums.sh" "$1" >"$got"
if ! diff -U0 "$expected" "$got" >&2; then
  echo "ÉCHEC : des sorties ont changé (en - ce que $expected attend, en + ce qui est venu)" >&2
  exit 1
fi
