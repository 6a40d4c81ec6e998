#!/usr/bin/env bash
# Sets up, builds and runs every test of torvel, in stages: the normal build with every test,
# a brief run of the benchmark (a broken benchmark fails here; no figure is checked),
# clang-tidy over src/, the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and each libFuzzer target for a bounded time (FUZZ_SECONDS, 60 by
# default). Every stage runs even when an earlier one failed (except after a failed build); the
# last line says whether every stage passed or which failed.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test || { echo "test.sh: FAILED: setup (see above)"; exit 1; }
jobs=$(nproc)
failed=()

stage() {
  local name=$1
  shift
  echo "== $name"
  if ! "$@"; then
    echo "== $name: FAILED"
    failed+=("$name")
    return 1
  fi
}

build_and_test() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVEL_TESTS=ON >/dev/null &&
    cmake --build build -j "$jobs" &&
    ctest --test-dir build --output-on-failure -j "$jobs"
}

benchmark() {
  bench/run_bench.sh --quick --build build
}

clang_tidy() {
  # The compile commands are GCC's; clang-tidy skips the GCC-only warning options in them.
  if ! run-clang-tidy -p build -quiet -j "$jobs" -extra-arg=-Wno-unknown-warning-option \
      "$PWD/src/" >build/clang-tidy.log 2>&1; then
    grep -E 'error:|warning:' build/clang-tidy.log | sort -u
    return 1
  fi
}

sanitizers() {
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORVEL_SANITIZE=ON \
    -DTORVEL_TESTS=ON >/dev/null &&
    cmake --build build-sanitize -j "$jobs" &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
}

fuzzing() {
  FUZZ_SECONDS=${FUZZ_SECONDS:-60} scripts/fuzz.sh
}

if stage "build and test" build_and_test; then
  stage "benchmark (brief)" benchmark
  stage "clang-tidy" clang_tidy
fi
stage "sanitizers" sanitizers
stage "fuzzing (${FUZZ_SECONDS:-60} s per target)" fuzzing

if [ ${#failed[@]} -eq 0 ]; then
  echo "test.sh: every stage passed (build and test, benchmark, clang-tidy, sanitizers, fuzzing)"
else
  echo "test.sh: FAILED: $(IFS=,; echo "${failed[*]}" | sed 's/,/, /g')"
  exit 1
fi
