#!/usr/bin/env bash
# Builds sprite12 (tools/build.sh), then its Debian package in build/, and
# prints the package's path; install it with: sudo apt install ./build/sprite12_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
cd build
cpack -G DEB | sed -n 's|^CPack: - package: \(.*\) generated\.$|\1|p'
