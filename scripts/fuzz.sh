#!/usr/bin/env bash
# Builds every libFuzzer target (the executables named fuzz_*) with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer in build-fuzz, then runs each for a bounded time.
#   FUZZ_SECONDS   seconds per target (default 60)
#   FUZZ_SEED      libFuzzer's random seed (default 1): the same seed, seed inputs and binary
#                  give the same sequence of inputs, so a run can be repeated
#   FUZZ_BUILD_DIR build folder (default build-fuzz)
# Each target takes its seed inputs from <build>/fuzz_seeds/<target>/ (copied there from the
# checked-in seminte/ folders by the build). Every run starts from those seeds alone: the
# corpus in <build>/fuzz_corpus/<target>/ is emptied first. A crashing input is kept in
# <build>/fuzz_artifacts/; its path is printed at the end and the script exits with 1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
seed="${FUZZ_SEED:-1}"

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
artefacte="$build/fuzz_artifacts"
mkdir -p "$artefacte"
esecuri=()
for t in "${targets[@]}"; do
  exe=$(find "$build" -type f -perm -u+x -name "$t" | head -n 1)
  seminte="$build/fuzz_seeds/$t"
  if [ ! -d "$seminte" ] || [ -z "$(ls -A "$seminte")" ]; then
    echo "fuzz.sh: $t has no seed inputs in $seminte" >&2
    exit 1
  fi
  corpus="$build/fuzz_corpus/$t"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  inceput="$build/fuzz_start_$t"
  touch "$inceput"
  echo "== $t: ${seconds} s, seed $seed, seed inputs from $seminte"
  cod=0
  "$exe" -seed="$seed" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artefacte/$t-" "$corpus" "$seminte" || cod=$?
  if [ "$cod" -ne 0 ]; then
    gasite=$(find "$artefacte" -maxdepth 1 -type f -name "$t-*" -newer "$inceput" | sort)
    esecuri+=("$t (exit status $cod)")
    if [ -n "$gasite" ]; then
      while IFS= read -r f; do esecuri+=("  input: $f" "  repeat: $exe $f"); done <<<"$gasite"
    else
      esecuri+=("  no input was kept; see the log above")
    fi
  fi
  rm -f "$inceput"
done

if [ ${#esecuri[@]} -gt 0 ]; then
  echo
  echo "FUZZING FAILED:"
  printf '%s\n' "${esecuri[@]}"
  exit 1
fi
echo "fuzz.sh: every target ran ${seconds} s without a failure"
