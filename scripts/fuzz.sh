#!/usr/bin/env bash
# Builds every libFuzzer target (the executables named fuzz_*) with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer in build-fuzz, then runs each for a bounded time.
#   FUZZ_SECONDS   seconds per target (default 60)
#   FUZZ_BUILD_DIR build folder (default build-fuzz)
# A target may leave seed inputs in <build>/fuzz_seeds/<target>/. The corpus grows in
# <build>/fuzz_corpus/<target>/ and a crashing input is kept in <build>/fuzz_artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DTALVENOR_FUZZ=ON -DTALVENOR_SANITIZE=ON -DTALVENOR_BENCH=OFF

mapfile -t targets < <(ninja -C "$build" -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): phony$/\1/p' | sort -u)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz.sh: no fuzz_* target in $build" >&2
  exit 1
fi
cmake --build "$build" -j2 --target "${targets[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
mkdir -p "$build/fuzz_artifacts"
for t in "${targets[@]}"; do
  exe=$(find "$build" -type f -perm -u+x -name "$t" | head -n 1)
  corpus="$build/fuzz_corpus/$t"
  mkdir -p "$corpus"
  dirs=("$corpus")
  [ -d "$build/fuzz_seeds/$t" ] && dirs+=("$build/fuzz_seeds/$t")
  echo "== $t: ${seconds} s"
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz_artifacts/$t-" "${dirs[@]}"
done
