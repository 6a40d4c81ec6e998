#!/usr/bin/env bash
# Measures torvel: first the table of its terminal traffic and speed against /bin/true
# (figures.py: a pseudo-terminal for keys typed one at a time, whole turns of a 20 x 20 game
# from a key script), then the bytes of single dialogues (in-process) and the in-process parts
# with Google Benchmark. Nothing here checks a figure against a target.
#
# usage: bench/run_bench.sh [--quick] [--build DIR] [--before BINARY]
#   --build DIR      take the programs already built in DIR; without it a Release build is made
#                    in build-bench
#   --before BINARY  an earlier build of torvel, to compare the whole turn on the disk with
#   --quick          3 timed runs instead of 15 and the shortest in-process timings: the test
#                    command runs this, so that a broken benchmark fails the tests
set -euo pipefail
cd "$(dirname "$0")/.."
runs=15
min_time=0.2
build=""
before=()
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) runs=3 min_time=0.01 ;;
    --build) build=${2:?--build needs a directory}; shift ;;
    --before) before=(--before "${2:?--before needs a program}"); shift ;;
    *) echo "usage: bench/run_bench.sh [--quick] [--build DIR] [--before BINARY]" >&2; exit 64 ;;
  esac
  shift
done

if [ -z "$build" ]; then
  build=build-bench
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVEL_TESTS=OFF >/dev/null
  targets=(torvel torvel-post torvel_terminal_bytes torvel_io_floor torvel_write_forms
           torvel_web_index_cost)
  if cmake --build "$build" --target help | grep -q '^torvel_bench:'; then
    targets+=(torvel_bench)
  fi
  cmake --build "$build" --target "${targets[@]}" >/dev/null
fi

echo "== torvel against /bin/true, cat, the floor of its files and itself ($runs interleaved runs each)"
python3 bench/figures.py "$build/torvel" --runs "$runs" --floor "$build/bench/torvel_io_floor" \
  --write-forms "$build/bench/torvel_write_forms" "${before[@]}"

echo
echo "== terminal bytes of single dialogues (test terminal, in-process)"
"$build/bench/torvel_terminal_bytes"

echo
if [ -x "$build/bench/torvel_bench" ]; then
  echo "== in-process, 20 players x 20 countries (Google Benchmark)"
  "$build/bench/torvel_bench" --benchmark_min_time="$min_time" 2>&1 | sed -n '/^Benchmark/,$p'
else
  echo "== in-process benchmarks skipped: Google Benchmark (libbenchmark-dev) is not installed"
fi

echo
echo "== machine"
echo "nproc: $(nproc)"
lscpu | grep -E '^(Architecture|Model name|CPU\(s\)|Thread|Core|Socket|Hypervisor)' || true
