#!/usr/bin/env bash
# The layers of src/ as the build holds them: docs/ARCHITECTURE.md gives the
# folders top to bottom with the folders each uses, the build declares the
# same (cmake/folders.cmake, which writes them to BUILD/folders.txt from the
# bottom up), every include line of src/ names its own folder or one it uses,
# and an include of a higher folder's header does not compile.
# $1: the build folder; $2: the source folder.
set -u
build=$1 source=$2
failures=0
fail() { echo "ÉCHEC : $*"; failures=$((failures + 1)); }

# "folder: uses" a line, top to bottom, the uses in the order of their names.
in_order() { while read -r folder uses; do echo "$folder $(tr ' ' '\n' <<<"$uses" | sort | tr '\n' ' ')" | sed 's/ *$//'; done; }
documented=$(sed -n 's/^| `\([a-z]*\)\/` |.*| \([^|]*\) |$/\1: \2/p' "$source/docs/ARCHITECTURE.md" |
             sed 's/: —$/:/; s/, / /g' | in_order)
declared=$(tac "$build/folders.txt" | in_order)
[ -n "$documented" ] || fail "docs/ARCHITECTURE.md n'a pas de table des dossiers"
if [ "$documented" != "$declared" ]; then
  fail "docs/ARCHITECTURE.md et cmake/folders.cmake ne donnent pas les mêmes dossiers"
  diff <(echo "$documented") <(echo "$declared") | sed 's/^/  /'
fi

# Every include line against the folders its folder uses.
while read -r folder uses; do
  folder=${folder%:}
  while IFS=: read -r file line text; do
    included=${text#*\"}
    included=${included%%\"*}
    case $included in
      */*) ;;
      *) fail "$file:$line : « $included » ne nomme pas son dossier"; continue ;;
    esac
    top=${included%%/*}
    [[ $included == *..* ]] && { fail "$file:$line : « $included » remonte les dossiers"; continue; }
    [ "$top" = "$folder" ] && continue
    [[ " $uses " == *" $top "* ]] || fail "$file:$line : src/$folder/ n'utilise pas src/$top/ ($included)"
  done < <(cd "$source" && grep -rn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "src/$folder")
done <<<"$declared"

# A header of a higher folder does not compile, while the folder's own does.
# The target alone is built ("/fast": neither the build system nor the
# libraries it links are looked at again, which the other tests are using).
log=$(mktemp)
if make -C "$build" layers_upward/fast >"$log" 2>&1; then
  fail "formats/ a pu inclure commands/info.h"
elif ! grep -q 'commands/info.h: No such file or directory' "$log"; then
  fail "layers_upward a échoué pour une autre raison : $(grep -m1 error "$log")"
fi
rm -f "$log"

[ "$failures" -eq 0 ] || exit 1
echo "les dossiers de src/ n'utilisent que ceux d'en dessous"
