#!/usr/bin/env bash
# Installs the Debian 12 packages sprite12 builds, runs and tests with, and
# the further packages named as arguments (tools/fuzz.sh: clang; the web build:
# emscripten...); does nothing when they are all there. Needs root or sudo for apt-get.
set -euo pipefail

packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev libgif-dev zlib1g-dev libcli11-dev libgtest-dev
          console-data xvfb xauth xdotool netpbm imagemagick gifsicle
          # the yardstick of the palettes' quality (tests) and speed (bench.sh)
          pngquant
          # the count of the files each command opens (tests/one_reading.sh)
          strace
          # the Debian package (dpkg-shlibdeps, file) and its checks (man, desktop-file-validate, lintian)
          dpkg-dev file man-db desktop-file-utils lintian
          "$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installation de : ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive

# apt-get, waiting while another apt run holds its locks (an unattended
# upgrade, another terminal): said once, tried again every 5 s, 5 minutes at
# most. apt's own DPkg::Lock::Timeout does not cover the lists' lock of update.
apt_get() {
  local waited=0 out
  while :; do
    if out=$("${as_root[@]}" apt-get -o DPkg::Lock::Timeout=0 "$@" 2>&1 </dev/null); then
      [ -z "$out" ] || printf '%s\n' "$out"
      return 0
    fi
    if ! grep -qiE "could not get lock|unable to (acquire|lock)" <<<"$out" || [ "$waited" -ge 300 ]; then
      printf '%s\n' "$out" >&2
      return 1
    fi
    [ "$waited" -gt 0 ] || echo "install-deps : une autre installation tient les verrous d'apt, attente (5 minutes au plus)…" >&2
    sleep 5
    waited=$((waited + 5))
  done
}
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
