#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks (the executables named bench_*) optimised
# in build-bench and runs each in turn; the arguments go to every benchmark, e.g.
#   scripts/bench.sh --benchmark_filter=Fisa --benchmark_repetitions=5
#   BENCH_BUILD_DIR  build folder (default build-bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="${BENCH_BUILD_DIR:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVENOR_BENCH=ON >/dev/null
mapfile -t targets < <(ninja -C "$build" -t targets all | sed -n 's/^\(bench_[A-Za-z0-9_]*\): phony$/\1/p' | sort -u)
if [ ${#targets[@]} -eq 0 ]; then
  echo "bench.sh: no bench_* target in $build" >&2
  exit 1
fi
# The start-up benchmark reads the resa.dat beside the executables.
cmake --build "$build" -j2 --target "${targets[@]}" talvenor_resa
# Without a display the windows are drawn offscreen.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fi
for t in "${targets[@]}"; do
  echo "== $t"
  "$build/bin/$t" "$@"
done
