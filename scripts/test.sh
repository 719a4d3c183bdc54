#!/usr/bin/env bash
# Installs what is missing, configures, builds the program, its tools and the tests (not the
# benchmarks) and runs every test through ctest; the arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="${BUILD_DIR:-$root/build}"
# The benchmarks are left out: scripts/bench.sh builds and runs them.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVENOR_BENCH=OFF -DTALVENOR_WERROR=ON
cmake --build "$build" -j2
cd "$build"
ctest --output-on-failure -j2 "$@"
