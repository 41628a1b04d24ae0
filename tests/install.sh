#!/usr/bin/env bash
# cmake --install of the build tree into a temporary prefix: everything in its
# place, and the installed program works from there.
# $1: cmake; $2: the build folder; $3: the source folder; $4: the version.
set -u
cmake=$1 build=$(realpath "$2") version=$4
source=$(realpath "$3") tests=$(realpath "$(dirname "$0")")
# shellcheck source=tests/lib.sh
source "$tests/lib.sh" "$build/sprite12" "$source" || exit 1
# shellcheck source=tests/installed_tree.sh
source "$tests/installed_tree.sh" || exit 1

"$cmake" --install "$build" --prefix "$work/prefix" >install.log 2>&1 ||
  { echo "ÉCHEC : cmake --install : $(tail -n 5 install.log)"; exit 1; }
check_installed "$work/prefix" "$source" "$version"

if [ "$failures" -eq 0 ]; then echo "installation : tout est bon"; else exit 1; fi
