#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then does the same
# with AddressSanitizer and UndefinedBehaviorSanitizer; then replays and runs
# the fuzz targets for a bounded time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$root/scripts/build.sh" "$root/build"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

"$root/scripts/build.sh" "$root/build-asan" -DRIDADU_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DRIDADU_BUILD_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
QT_QPA_PLATFORM=offscreen ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

"$root/scripts/fuzz.sh"

"$root/scripts/package.sh" --check
