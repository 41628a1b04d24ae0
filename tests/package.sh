#!/usr/bin/env bash
# The Debian package CPack makes of the build tree: its name, version,
# dependencies and files, and the program unpacked from it works.
# $1: cpack; $2: the build folder; $3: the source folder; $4: the version.
set -u
cpack=$1 build=$(realpath "$2") version=$4
source=$(realpath "$3") tests=$(realpath "$(dirname "$0")")
# shellcheck source=tests/lib.sh
source "$tests/lib.sh" "$build/sprite12" "$source" || exit 1
# shellcheck source=tests/installed_tree.sh
source "$tests/installed_tree.sh" || exit 1

# Made into the work folder, so that the build folder gets no package of the test's.
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/paquet" >cpack.log 2>&1 ||
  { echo "ÉCHEC : cpack : $(tail -n 5 cpack.log)"; exit 1; }
debs=("$work"/paquet/sprite12_"$version"_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "ÉCHEC : pas un paquet sprite12_${version}_*.deb : $(ls "$work/paquet")"; exit 1; }
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = sprite12 ] || fail "Package : $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version : $(field Version) au lieu de $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture : $(field Architecture)"
depends=$(field Depends)
for library in 'libsdl2-[0-9.]+-[0-9]+' 'libpng[0-9]+-[0-9]+' 'libgif[0-9]+'; do
  grep -qE "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends ne donne pas $library : $depends"
done
field Description | grep -q "QuickBASIC" || fail "Description : $(field Description)"
# The description names every command the program has, as its general help lists them.
commands=$("$build/sprite12" --help | awk '/^Commandes/ { inside = 1; next } inside && /^$/ { exit }
                                           inside && /^  [a-z]/ { print $1 }')
[ -n "$commands" ] || fail "sprite12 --help : aucune commande lue"
for command in $commands; do
  field Description | grep -qw -- "$command" || fail "Description ne nomme pas la commande $command : $(field Description)"
done

# Every file of the package, and nothing else; all of them root's.
dpkg-deb -c "$deb" >listing.txt
awk '$1 !~ /^d/ { print $6 }' listing.txt | sort >files.txt
{
  printf './usr/%s\n' bin/sprite12 bin/sprite12-fenetre "$SPRITE12_MODULE_DIR/sprite12_window.so" \
    share/applications/sprite12.desktop share/doc/sprite12/copyright share/doc/sprite12/changelog.gz \
    share/icons/hicolor/256x256/apps/sprite12.png share/icons/hicolor/48x48/apps/sprite12.png \
    share/man/man1/sprite12-fenetre.1.gz share/man/man1/sprite12.1.gz
  for sample in "$source"/SPRITES/*.BMP "$source"/SPRITES/*.PNG "$source"/SPRITES/*.ASE; do
    echo "./usr/share/doc/sprite12/exemples/SPRITES/${sample##*/}"
  done
} | sort >expected.txt
diff expected.txt files.txt >difference.txt || fail "fichiers du paquet (< attendu, > présent) : $(grep '^[<>]' difference.txt | tr '\n' ' ')"
others=$(awk '$2 != "root/root"' listing.txt)
[ -z "$others" ] || fail "fichiers qui ne sont pas à root : $others"

# Debian's own checks of a package: no error, no warning.
lintian --tag-display-limit 0 "$deb" >lintian.txt 2>lintian.err || [ -s lintian.txt ] ||
  fail "lintian n'a pas tourné : $(head -c 300 lintian.err)"
grep -E '^[EW]: ' lintian.txt >lintian-found.txt && fail "lintian : $(tr '\n' ' ' <lintian-found.txt)"

dpkg-deb -x "$deb" "$work/racine"
check_installed "$work/racine/usr" "$source" "$version"

if [ "$failures" -eq 0 ]; then echo "paquet Debian : tout est bon"; else exit 1; fi
