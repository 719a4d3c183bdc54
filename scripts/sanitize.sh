#!/usr/bin/env bash
# Builds the program, its tools and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan and runs the tests through ctest: first the plain
# C++ tests, then those of the Qt folders (chrome, print, windows; label qt), which set the
# offscreen platform themselves (the screenshot test uses Xvfb).
#   SANITIZE_BUILD_DIR  build folder (default build-asan)
# Arguments go to both ctest runs (e.g. -R CititorRTF).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="${SANITIZE_BUILD_DIR:-$root/build-asan}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTALVENOR_GUI=ON -DTALVENOR_BENCH=OFF -DTALVENOR_SANITIZE=ON -DTALVENOR_WERROR=ON
cmake --build "$build" -j2
cd "$build"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

echo "== plain C++ tests"
ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j2 -LE qt "$@"

# Leaks stay detected for the Qt tests, with these exceptions:
# - use_tls=0: LeakSanitizer of this compiler crashes ("Tracer caught signal 11") reading
#   the thread-local storage of the libraries Qt loads at run time, so that storage is not
#   scanned; lsan.supp names the libraries whose per-thread data then looks leaked.
# - Pornire.OEroareInTimpulRulariiEstePrinsaSiTerminaRularea throws an error from an event
#   handler on purpose. The throw unwinds through Qt's event delivery, which is not written
#   for exceptions, so the event and what Qt built for it are never freed (the program ends
#   right after such an error); it runs without leak detection, all else still checked.
# - captura_date (label xvfb) gives the program a fixed 4 s to get past its splash, too short
#   for this build on a busy machine; scripts/test.sh runs it.
exceptie='^Pornire\.OEroareInTimpulRulariiEstePrinsaSiTerminaRularea$'
echo "== Qt tests"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="use_tls=0:print_suppressions=0:suppressions=$root/scripts/lsan.supp" \
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 -L qt -LE xvfb -E "$exceptie" "$@"
echo "== the Qt test that throws through the event loop, without leak detection"
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen ctest --output-on-failure -R "$exceptie" "$@"
