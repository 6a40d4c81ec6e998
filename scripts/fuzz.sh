#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each one for a bounded time
# (FUZZ_SECONDS per target, 60 by default). Prints the executions per target and fails on any
# crash, hang, leak or broken property; the input that broke it is kept under
# build-fuzz/fuzz-run/artifacts/ and can be replayed by passing it to the target.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${FUZZ_SECONDS:-60}
jobs=$(nproc)

echo "== fuzz build"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTORVEL_FUZZ=ON -DTORVEL_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"

# New inputs go to a working corpus beside the build; the committed seeds are only read.
work=$root/build-fuzz/fuzz-run
mkdir -p "$work/artifacts"
failed=0
# The targets as the build found them, one for each fuzz/<target>.cpp.
mapfile -t targets <"$root/build-fuzz/fuzz/targets.txt"
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in build-fuzz/fuzz/targets.txt"; exit 1; }
for target in "${targets[@]}"; do
  echo "== fuzz $target (${seconds}s)"
  mkdir -p "$work/corpus/$target"
  log=$work/$target.log
  # A target's own dictionary where it has one, the game file's pieces otherwise.
  dict=$root/fuzz/$target.dict
  [ -f "$dict" ] || dict=$root/fuzz/game_file.dict
  # The targets change into a directory of their own, so every path here is absolute.
  if "$root/build-fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -dict="$dict" \
      -artifact_prefix="$work/artifacts/$target-" \
      "$work/corpus/$target" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$target: ${runs:-?} executions, no finding"
  else
    echo "$target: FAILED (log: $log)"
    grep -E -A30 'property broken|ERROR: (Address|UndefinedBehavior|Leak)Sanitizer|ERROR: libFuzzer|runtime error|Test unit written' \
      "$log" | head -80 || true
    failed=1
  fi
done
exit "$failed"
