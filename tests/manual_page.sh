#!/usr/bin/env bash
# The manual page documents the options the program has: section by section,
# the options of the page are those that sprite12 --help and sprite12 help
# COMMANDE list, and every option the help texts name is in the page; the
# synopsis of each command has the options of its usage, and the page names
# no option the program lacks.
# $1: the sprite12 binary; $2: the manual page (roff).
set -u
bin=$1
page=$2
failures=0
fail() { echo "ÉCHEC : $*"; failures=$((failures + 1)); }

# The page's text with its dashes as typed: \- is a dash.
plain_page=$(sed 's/\\-/-/g' "$page")

# help_options ARGS...: the options of the "Options :" block of sprite12 ARGS.
help_options() {
  "$bin" "$@" | awk '/^Options :/ { inside = 1; next } inside && /^$/ { exit } inside && /^  -/ { print $1 }' | sort
}

# page_options HEADING: the options that the tags of the page's list give,
# from the line HEADING (".SH OPTIONS", ".SS convert") to the next heading.
page_options() {
  awk -v heading="$1" '/^\.S[HS] / { inside = ($0 == heading); next }
                       inside && /^\.TP/ { tag = 1; next }
                       tag { print; tag = 0 }' <<<"$plain_page" |
    grep -oE -- '(^|[ "])-{1,2}[a-z][a-z-]*' | tr -d ' "' | sort
}

for case in "--help|.SH OPTIONS" "help convert|.SS convert" "help render|.SS render" "help info|.SS info" \
            "help preview|.SS preview" "help palette|.SS palette"; do
  args=${case%%|*} heading=${case#*|}
  # shellcheck disable=SC2086 # the words of a case are its arguments
  from_help=$(help_options $args)
  from_page=$(page_options "$heading")
  [ -n "$from_help" ] || fail "sprite12 $args : aucune option lue, la comparaison ne vaut pas"
  [ "$from_help" = "$from_page" ] ||
    fail "sprite12 $args et « $heading » de la page diffèrent : $(diff <(echo "$from_help") <(echo "$from_page") | grep '^[<>]' | tr '\n' ' ')"
  # shellcheck disable=SC2086
  for option in $("$bin" $args | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$plain_page" || fail "sprite12 $args nomme $option, que la page ne dit pas"
  done
done

# dashed WORDS...: the options among the words read on stdin, each once.
options_in() { grep -oE -- '(^|[][ |(])-{1,2}[a-z][a-z-]*' | grep -oE -- '-{1,2}[a-z][a-z-]*' | sort -u; }

# usage_options ARGS...: the options of the "Usage :" lines of sprite12 ARGS.
usage_options() {
  "$bin" "$@" | awk '/^Usage :/ { inside = 1 } inside && /^$/ { exit } inside' | options_in
}

# synopsis_options NAME: the options of the page's synopses of NAME, from
# each ".SY NAME" to its ".YS".
synopsis_options() {
  awk -v name="$1" '/^\.SY / { inside = ($0 == ".SY " name); next } /^\.YS/ { inside = 0 } inside' <<<"$plain_page" |
    sed 's/^\.[A-Z]* //' | options_in
}

# The synopsis of each command has the options of its usage, no more, no
# fewer; its usage names every option it has.
for command in convert render info preview palette help; do
  from_usage=$(usage_options help "$command")
  from_synopsis=$(synopsis_options "\"sprite12 $command\"")
  [ "$from_usage" = "$from_synopsis" ] ||
    fail "synopsis de $command et « sprite12 help $command » diffèrent : $(diff <(echo "$from_usage") <(echo "$from_synopsis") | grep '^[<>]' | tr '\n' ' ')"
  missing=$(comm -23 <(help_options help "$command" | grep -vx -- --help) <(echo "$from_usage"))
  [ -z "$missing" ] || fail "l'usage de sprite12 help $command ne nomme pas : $(tr '\n' ' ' <<<"$missing")"
done
# The program's synopses have the options of its help but --help and --version.
from_help=$(help_options --help | grep -vxE -- '--help|--version')
from_synopsis=$(synopsis_options sprite12)
[ "$from_help" = "$from_synopsis" ] ||
  fail "synopsis de sprite12 et sprite12 --help diffèrent : $(diff <(echo "$from_help") <(echo "$from_synopsis") | grep '^[<>]' | tr '\n' ' ')"
[ "$(synopsis_options sprite12-fenetre)" = "" ] || fail "le synopsis de sprite12-fenetre a des options"

# Every option the page names is one of the program's or of a command's.
all_help=$({ "$bin" --help; for command in convert render info preview palette help; do "$bin" help "$command"; done; } | options_in)
unknown=$(comm -23 <(options_in <<<"$plain_page") <(echo "$all_help"))
[ -z "$unknown" ] || fail "la page nomme des options que le programme n'a pas : $(tr '\n' ' ' <<<"$unknown")"

# The commands of the general help, each a subsection of COMMANDES.
commands_in_help=$("$bin" --help | awk '/^Commandes/ { inside = 1; next } inside && /^$/ { exit }
                                        inside && /^  [a-z]/ { print $1 }' | sort)
commands_in_page=$(awk '/^\.SH / { inside = ($0 == ".SH COMMANDES"); next }
                        inside && /^\.SS / { print $2 }' "$page" | sort)
[ -n "$commands_in_help" ] || fail "sprite12 --help : aucune commande lue"
[ "$commands_in_help" = "$commands_in_page" ] ||
  fail "commandes de l'aide : $(tr '\n' ' ' <<<"$commands_in_help"); de la page : $(tr '\n' ' ' <<<"$commands_in_page")"

if [ "$failures" -eq 0 ]; then echo "page de manuel : tout est bon"; else exit 1; fi
