# What the shell tests share: a copy of the sample folder to work in, and
# checks that count failures. Sourced with $1 the sprite12 binary and $2 the
# folder that holds SPRITES/.
bin=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$2/SPRITES" "$work/"
cd "$work" || exit 1

failures=0
fail() { echo "ÉCHEC : $*"; failures=$((failures + 1)); }

# expect STATUS DESCRIPTION -- ARGS...: runs sprite12 with ARGS, checks the exit status.
expect() {
  local want=$1 what=$2; shift 3
  "$bin" "$@" >out.txt 2>err.txt </dev/null
  local got=$?
  [ "$got" -eq "$want" ] || fail "$what : code $got au lieu de $want ($(head -c 300 err.txt))"
}
