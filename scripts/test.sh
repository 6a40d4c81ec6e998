#!/usr/bin/env bash
# Sets up, builds and runs every test of torvel: the normal build, a brief run of the benchmark,
# clang-tidy over src/, and the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and each libFuzzer target for a bounded time (FUZZ_SECONDS, 60 by
# default).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== benchmark (brief: a broken benchmark fails here; no figure is checked)"
bench/run_bench.sh --quick --build build

echo "== clang-tidy"
# The compile commands are GCC's; clang-tidy skips the GCC-only warning options in them.
run-clang-tidy -p build -quiet -j "$jobs" -extra-arg=-Wno-unknown-warning-option "$PWD/src/" \
  >build/clang-tidy.log 2>&1 || {
  grep -E 'error:|warning:' build/clang-tidy.log | sort -u
  echo "clang-tidy found problems"
  exit 1
}

echo "== sanitizers"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORVEL_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

echo "== fuzzing (${FUZZ_SECONDS:-60} s per target)"
FUZZ_SECONDS=${FUZZ_SECONDS:-60} scripts/fuzz.sh
