#!/usr/bin/env bash
# Builds torvel in Release and measures it: the in-process benchmarks (Google Benchmark), the
# bytes that the dialogues send to the terminal, and whole runs of one turn of a game of 20
# players and 20 countries fed by a key script in which every order is typed.
#
# usage: bench/run_bench.sh [N]    N whole runs (default 21); the medians are printed.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21}
build=build-bench

# -Wno-restrict: GCC 12 reports a false -Wrestrict inside std::string concatenation at -O3,
# which -Werror would turn into a failed Release build.
options=(-DCMAKE_BUILD_TYPE=Release -DTORVEL_TESTS=OFF -DCMAKE_CXX_FLAGS=-Wno-restrict)
if ! grep -q 'add_subdirectory(bench)' CMakeLists.txt; then
  # The top level does not include the benchmarks (yet): load bench/CMakeLists.txt after its
  # project() call; the targets it links to are defined later in the same configure step.
  options+=("-DCMAKE_PROJECT_torvel_INCLUDE=$PWD/bench/CMakeLists.txt")
fi
cmake -S . -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" --target torvel torvel_bench torvel_terminal_bytes >/dev/null

echo "== machine"
echo "nproc: $(nproc)"
lscpu | head -n 12

echo
echo "== in-process, 20 players x 20 countries (Google Benchmark)"
"$build/torvel_bench" --benchmark_min_time=0.2 2>&1 | sed -n '/^Benchmark/,$p'

echo
echo "== terminal bytes (test terminal mirror, in-process)"
"$build/torvel_terminal_bytes"

echo
echo "== whole program"
python3 bench/whole_run.py "$build/torvel" "$runs"
