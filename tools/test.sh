#!/usr/bin/env bash
# Sets up, builds and runs every test of sprite12. With --sanitize, the whole
# suite runs again in build-sanitize/ under AddressSanitizer and
# UndefinedBehaviorSanitizer, any finding fatal, leaks checked but for those
# inside the X and SDL libraries (tools/sanitize.supp). With --web, the page
# of build-web/ runs in Debian's Chromium, headless, against the native
# program of build/ (tests/web/).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4
case "${1:-}" in
  "")
    bash tools/build.sh
    # The machine's Node.js and npm when it has them, else Debian's, for qbjc (tests/qbasic/).
    command -v npm >/dev/null || bash tools/install-deps.sh nodejs npm || true
    ctest --test-dir build --output-on-failure -j "$jobs"
    exit 0
    ;;
  --web)
    bash tools/install-deps.sh chromium
    # The machine's Node.js and npm when it has them, else Debian's.
    command -v npm >/dev/null || bash tools/install-deps.sh nodejs npm
    bash tools/build.sh --quiet
    bash tools/build-web.sh --quiet
    cd tests/web
    # The versions of package-lock.json, again whenever it changes; puppeteer-core
    # downloads no browser.
    if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
      npm ci --no-audit --no-fund --loglevel=error
    fi
    npm test
    exit 0
    ;;
  --sanitize) ;;
  *)
    echo "test.sh : option inconnue « $1 » (--sanitize ou --web)" >&2
    exit 2
    ;;
esac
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
