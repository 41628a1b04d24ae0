#!/usr/bin/env bash
# Sets up, builds and runs every test of sprite12. With --sanitize, the whole
# suite runs again in build-sanitize/ under AddressSanitizer and
# UndefinedBehaviorSanitizer, any finding fatal, leaks checked but for those
# inside the X and SDL libraries (tools/sanitize.supp).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4
if [ "${1:-}" != --sanitize ]; then
  bash tools/build.sh
  ctest --test-dir build --output-on-failure -j "$jobs"
  exit 0
fi
bash tools/install-deps.sh
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" \
  >/dev/null
cmake --build build-sanitize -j "$jobs" 2>&1 | grep -E "error|warning: " || true
[ -x build-sanitize/sprite12 ] || { echo "build-sanitize : la construction a échoué" >&2; exit 1; }
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tools/sanitize.supp:print_suppressions=0
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -E window_under_xvfb
# SDL opens the GL and X libraries of the window itself and closes them at the
# end, so that their leaks would come without a name to suppress them by:
# loaded first, they stay, and the suppressions find them.
gl_libraries=""
for library in libGL.so.1 libGLX_mesa.so.0 libXcursor.so.1 libXext.so.6 libXi.so.6 libXinerama.so.1 \
               libXrandr.so.2 libXss.so.1 libXxf86vm.so.1 dri/swrast_dri.so; do
  for found in /usr/lib/*/"$library"; do [ -e "$found" ] && gl_libraries+=" $found"; done
done
ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0 LD_PRELOAD=$gl_libraries \
  ctest --test-dir build-sanitize --output-on-failure -R window_under_xvfb
