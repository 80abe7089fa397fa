#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan), replays every seed
# corpus, then runs each target for a bounded time (RIDADU_FUZZ_SECONDS, default 60).
# A crash fails the run; its input is left in build-fuzz/artifacts/ for the corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${RIDADU_FUZZ_SECONDS:-60}
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DRIDADU_FUZZ=ON -DRIDADU_BUILD_TESTS=OFF -DRIDADU_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-fuzz"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
artifacts="$root/build-fuzz/artifacts"
mkdir -p "$artifacts"
passed=0
failed=0
for corpus in "$root"/fuzz/corpus/*/; do
  name=$(basename "$corpus")
  target="$root/build-fuzz/fuzz/fuzz_$name"
  work="$root/build-fuzz/work/$name"
  mkdir -p "$work"
  echo "fuzz: $name: replaying $(ls "$corpus" | wc -l) seeds, then ${seconds}s"
  if "$target" -runs=0 "$corpus" >"$work.log" 2>&1 &&
     "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
       "$work" "$corpus" >>"$work.log" 2>&1; then
    passed=$((passed + 1))
    grep -E '^stat::number_of_executed_units' "$work.log" | sed "s/^/fuzz: $name: /" || true
  else
    failed=$((failed + 1))
    echo "fuzz: $name FAILED; the end of its log:"
    tail -n 40 "$work.log"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
