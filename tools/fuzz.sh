#!/usr/bin/env bash
# Fuzzes sprite12: builds the libFuzzer harnesses of tests/fuzz with clang in
# build-fuzz/ (the slower ones through files, commands and the machine, and
# one for each picture reader alone on bytes in memory, NOM_reader) and runs
# each for SECONDES seconds (60 by default) on its corpus build-fuzz/corpus/NOM,
# seeded by tests/fuzz/make_corpus.sh. What a harness finds is kept in
# build-fuzz/crashes/NOM-*; rerun it with build-fuzz/tests/fuzz/fuzz_NOM FILE.
# Prints the runs and the coverage of each harness and every finding with its
# saved input; exits 1 on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]] || [ $# -gt 1 ]; then
  echo "usage : bash tools/fuzz.sh [SECONDES]" >&2
  exit 2
fi

# clang with its sanitizer and libFuzzer runtimes.
bash tools/install-deps.sh clang libclang-rt-14-dev

# Lean: at most 4 jobs, light optimisation, line tables for the stacks.
jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DSPRITE12_FUZZ=ON -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" >/dev/null
cmake --build build-fuzz --target fuzz -j "$jobs" >build-fuzz/build.log 2>&1 || {
  tail -n 40 build-fuzz/build.log >&2
  echo "fuzz : la construction a échoué (build-fuzz/build.log)" >&2
  exit 1
}
bash tests/fuzz/make_corpus.sh build-fuzz build-fuzz/corpus
mkdir -p build-fuzz/crashes build-fuzz/logs

dictionary() {
  case $1 in
    key_script) echo tests/fuzz/keys.dict ;;
    arguments) echo tests/fuzz/arguments.dict ;;
    gif_reader) echo tests/fuzz/gif.dict ;;
    pictures | program | *_reader) echo tests/fuzz/pictures.dict ;;
    aseprite) echo tests/fuzz/aseprite.dict ;;
  esac
}

# Every harness tests/fuzz/CMakeLists.txt makes, in its order.
mapfile -t harnesses <build-fuzz/tests/fuzz/harnesses
found=0
for name in "${harnesses[@]}"; do
  log=build-fuzz/logs/$name.log
  options=(-max_total_time="$seconds" -timeout=30 -print_final_stats=1 "-artifact_prefix=build-fuzz/crashes/$name-")
  dict=$(dictionary "$name")
  [ -n "$dict" ] && options+=("-dict=$dict")
  # Inputs of 64 KB for the Aseprite reader, where deep groups and many frames
  # of palettes fit: libFuzzer would take 4 KB, or its largest seed.
  [ "$name" = aseprite ] && options+=(-max_len=65536)
  status=0
  "build-fuzz/tests/fuzz/fuzz_$name" "${options[@]}" "build-fuzz/corpus/$name" >"$log" 2>&1 </dev/null || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  [ -n "$runs" ] || runs=$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#')
  coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1)
  saved=$(sed -n 's/.*Test unit written to //p' "$log")
  echo "$name : ${runs:-0} exécutions, ${coverage:-pas de couverture}"
  if [ "$status" -ne 0 ] || [ -n "$saved" ]; then
    found=1
    echo "  TROUVÉ (statut $status, journal $log) :"
    grep -E '^sprite12 fuzz:|ERROR:|SUMMARY:|runtime error' "$log" | head -n 5 | sed 's/^/    /'
    for file in $saved; do echo "    entrée : $file"; done
  fi
done
exit "$found"
