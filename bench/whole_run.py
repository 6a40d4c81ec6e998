#!/usr/bin/env python3
"""Runs the whole program N times on a turn of the 20 x 20 benchmark game, each run in a fresh
copy of the game, fed by the key script of make_bench_game.py, and prints the median wall and
CPU time, the peak resident memory and the terminal bytes per key.

usage: whole_run.py TORVEL_BINARY [N]
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def one_run(binary, game_dir, keys_path, work):
    """One run in `work`, which gets a fresh BENCH.DAT. Returns wall s, CPU s, max RSS KiB,
    stdout bytes.

    The run is started through /usr/bin/time, which reports the peak resident memory of
    torvel itself: a child forked from this Python process would carry Python's high-water
    mark across its exec and report that instead. Wall and CPU time are those of /usr/bin/time
    with torvel, whose own share is a fraction of a millisecond."""
    for name in os.listdir(work):
        os.unlink(os.path.join(work, name))
    shutil.copy(os.path.join(game_dir, "BENCH.DAT"), work)
    out_path = os.path.join(game_dir, "out.txt")
    rss_path = os.path.join(game_dir, "rss.txt")
    with open(keys_path, "rb") as keys, open(out_path, "wb") as out:
        start = time.perf_counter()
        proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss_path, binary],
                                stdin=keys, stdout=out, stderr=subprocess.DEVNULL, cwd=work)
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
        proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit("torvel ended with %d" % proc.returncode)
    files = sorted(os.listdir(work))
    if files != ["BENCH.AUS", "BENCH.DAT", "BENCH.HTM", "BENCH.OLD", "BENCH.TAB"]:
        sys.exit("unexpected files after the run: %s" % files)
    with open(rss_path) as f:
        rss = int(f.read().split()[-1])
    return wall, usage.ru_utime + usage.ru_stime, rss, os.path.getsize(out_path)


def main():
    binary = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    game_dir = tempfile.mkdtemp(prefix="torvel-bench-")
    try:
        subprocess.run([sys.executable, os.path.join(HERE, "make_bench_game.py"), game_dir],
                       check=True)
        keys_path = os.path.join(game_dir, "bench_keys.txt")
        keys = os.path.getsize(keys_path)
        work = os.path.join(game_dir, "run")
        os.mkdir(work)
        one_run(binary, game_dir, keys_path, work)  # warm the caches once
        results = [one_run(binary, game_dir, keys_path, work) for _ in range(runs)]
    finally:
        shutil.rmtree(game_dir)
    walls = [r[0] for r in results]
    cpus = [r[1] for r in results]
    rss = max(r[2] for r in results)
    out_bytes = statistics.median(r[3] for r in results)
    print("whole runs: %d, 20 players x 20 countries, %d keys" % (runs, keys))
    print("wall time, median: %.1f ms (min %.1f, max %.1f)"
          % (1000 * statistics.median(walls), 1000 * min(walls), 1000 * max(walls)))
    print("CPU time (user + system), median: %.1f ms" % (1000 * statistics.median(cpus)))
    print("peak resident memory: %.2f MiB" % (rss / 1024.0))
    print("terminal bytes of a run: %d" % out_bytes)
    print("terminal bytes per key (all screens included): %.1f" % (out_bytes / keys))


if __name__ == "__main__":
    main()
