#!/usr/bin/env bash
# The samples the package installs and the page embeds are the files of
# SPRITES/ that the repository tracks: no fewer, and none that a run of the
# program or a user left in the folder. Skipped outside a git checkout.
# $1: the source folder; the rest: the list of cmake/folders.cmake.
set -u
source=$1; shift
command -v git >/dev/null && git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1 || exit 77
tracked=$(git -C "$source" ls-files SPRITES | sed 's|^SPRITES/||' | sort)
listed=$(printf '%s\n' "$@" | sort)
if [ "$tracked" != "$listed" ]; then
  echo "ÉCHEC : les exemples de cmake/folders.cmake ($(echo $listed)) ne sont pas ceux de SPRITES/ ($(echo $tracked))"
  exit 1
fi
