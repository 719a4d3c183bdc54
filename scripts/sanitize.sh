#!/usr/bin/env bash
# Builds the plain C++ libraries (no Qt) and their tests with ASan and UBSan and runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="$root/build-asan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTALVENOR_GUI=OFF -DTALVENOR_BENCH=OFF -DTALVENOR_SANITIZE=ON
cmake --build "$build" -j2
cd "$build"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --output-on-failure -j2
