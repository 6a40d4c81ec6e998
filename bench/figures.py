#!/usr/bin/env python3
"""The figures of torvel's terminal traffic and speed, printed as one table: torvel, /bin/true
started the same way where a comparison makes sense, their ratio, and the target.

  - bytes that a terminal gets for keys typed one at a time (a pseudo-terminal of 80 x 25 on
    the sample game): digits and Backspace in an order field, and everything from the Enter
    after the game's header to the first order field;
  - a whole turn of the 20 x 20 benchmark game from a key script (make_bench_game.py): its
    terminal bytes, its write and fsync calls (strace), its peak memory (/usr/bin/time), its
    time against /bin/true (files on tmpfs, the fastest of N interleaved runs each);
  - the start-up on an empty standard input against /bin/true, the same way;
  - the time from a key to its echo: a digit typed into an order field of the sample game
    against `cat` on a terminal in raw mode, the median of interleaved keys;
  - the file work of a turn (file_figures.py): the whole turn against the floor of its files,
    on the disk against an earlier build, in a folder of 2,000 other files, turn 200 of a long
    game against its turn 2, also with its web folder (index.html, which shows every turn, set
    aside);
  - a whole turn of the 20 x 20 game from 20 replies in one mbox against the same turn from a key
    script, and where its time goes (replies_figures.py).

No figure is checked against its target here: the table only reports.

usage: figures.py TORVEL_BINARY [--runs N] [--floor IO_FLOOR] [--before BINARY] [--disk DIR]
                  [--write-forms TORVEL_WRITE_FORMS]
"""

import argparse
import os
import select
import statistics
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e", "terminal"))
from ptylib import PtySession  # noqa: E402

import file_figures  # noqa: E402
import replies_figures  # noqa: E402

SAMPLE = os.path.join(HERE, "..", "sample", "BEISPIEL.DAT")
BACKSPACE = b"\x7f"  # what a terminal sends for the Backspace key
# Digits and Backspace in turns, as a GM correcting every digit would type them.
ORDER_KEYS = [b"1", b"2", BACKSPACE, b"3", BACKSPACE, b"4", BACKSPACE, b"5", BACKSPACE, b"6"]
GAME_FILES = ["BENCH.ARCHIV", "BENCH.AUS", "BENCH.DAT", "BENCH.HTM", "BENCH.LCK", "BENCH.OLD",
              "BENCH.PRO", "BENCH.TAB"]


def typed_figures(binary):
    """Terminal bytes per key in the sample game's first order field and the bytes from the
    Enter after the header to that field."""
    work = tempfile.mkdtemp(prefix="torvel-pty-")
    try:
        shutil.copy(SAMPLE, work)
        s = PtySession([binary], work)
        try:
            s.settle()
            s.type(b"BEISPIEL")
            s.type(b"\r")
            s.type(b"morgen")
            s.type(b"\r")  # the game's header waits for Enter
            to_field = len(s.type(b"\r")) + len(s.type(b"j"))
            per_key = [len(s.type(k)) for k in ORDER_KEYS]
        finally:
            s.close()
    finally:
        shutil.rmtree(work)
    return sum(per_key) / len(per_key), to_field


def echo_figures(binary, samples):
    """The median time from a digit to its echo, torvel in the sample game's first order field
    (a digit, then Backspace) and cat in raw mode (the digit alone), key for key in turns."""
    work = tempfile.mkdtemp(prefix="torvel-echo-")
    try:
        shutil.copy(SAMPLE, work)
        torvel = PtySession([binary], work)
        cat = PtySession(["sh", "-c", "stty raw -echo && echo ready && exec cat"], work)
        try:
            torvel.settle()
            for key in (b"BEISPIEL\r", b"morgen\r", b"\r", b"j"):
                torvel.type(key)
            cat.wait_bytes(lambda got: b"ready" in got, "cat in raw mode")
            mine, theirs = [], []
            for _ in range(samples):
                torvel.wait_asleep()
                mine.append(torvel.echo_time(b"1"))
                torvel.type(BACKSPACE)
                cat.wait_asleep()
                theirs.append(cat.echo_time(b"1"))
        finally:
            torvel.close()
            cat.close()
    finally:
        shutil.rmtree(work)
    return statistics.median(mine), statistics.median(theirs), min(mine), min(theirs)


class BenchGame:
    """The 20 x 20 game and its key script, and a fresh copy of the game to run in."""

    def __init__(self, root):
        self.root = root
        self.source = os.path.join(root, "source")
        os.mkdir(self.source)
        subprocess.run([sys.executable, os.path.join(HERE, "make_bench_game.py"), self.source],
                       check=True)
        self.keys = os.path.join(self.source, "bench_keys.txt")
        self.work = os.path.join(root, "run")
        os.mkdir(self.work)

    def fresh(self):
        for name in os.listdir(self.work):
            path = os.path.join(self.work, name)
            if os.path.isdir(path):
                shutil.rmtree(path)
            else:
                os.unlink(path)
        shutil.copy(os.path.join(self.source, "BENCH.DAT"), self.work)
        return self.work

    def check_files(self):
        files = sorted(os.listdir(self.work))
        if files != GAME_FILES:
            sys.exit("unexpected files after the run: %s" % files)


def run_once(argv, stdin_path, cwd, out_path):
    """Starts argv with stdin from stdin_path and stdout to out_path; returns the wall time in
    seconds and the exit code."""
    with open(stdin_path, "rb") as keys, open(out_path, "wb") as out:
        start = time.perf_counter()
        proc = subprocess.Popen(argv, stdin=keys, stdout=out, stderr=subprocess.DEVNULL, cwd=cwd)
        proc.wait()
        return time.perf_counter() - start, proc.returncode


def syscall_counts(binary, game, out_path):
    """Write and sync calls of a whole turn, counted by strace over every thread."""
    trace = os.path.join(game.root, "strace.txt")
    with open(game.keys, "rb") as keys, open(out_path, "wb") as out:
        subprocess.run(["strace", "-f", "-qq", "-o", trace, "-e",
                        "trace=write,writev,pwrite64,pwritev,pwritev2,"
                        "fsync,fdatasync,syncfs,sync,sync_file_range", binary],
                       stdin=keys, stdout=out, stderr=subprocess.DEVNULL, cwd=game.fresh(),
                       check=True)
    game.check_files()
    writes = syncs = 0
    with open(trace) as f:
        for line in f:
            call = line.split(None, 1)[-1] if line[:1].isdigit() else line
            name = call.split("(", 1)[0].strip()
            if name.startswith(("write", "pwrite")):
                writes += 1
            elif name in ("fsync", "fdatasync", "syncfs", "sync"):
                syncs += 1  # sync_file_range only starts the write-back
    return writes, syncs


def peak_memory_kib(binary, game, out_path):
    """The peak resident memory of torvel itself: /usr/bin/time is a small program, so unlike
    a child forked from this Python process it carries no high-water mark of its own across
    the exec."""
    report = os.path.join(game.root, "rss.txt")
    with open(game.keys, "rb") as keys, open(out_path, "wb") as out:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, binary], stdin=keys,
                       stdout=out, stderr=subprocess.DEVNULL, cwd=game.fresh(), check=True)
    with open(report) as f:
        return int(f.read().split()[-1])


def fastest_interleaved(runs, first, second):
    """Runs first() and second() in turns, `runs` times each; returns the fastest of each."""
    a, b = [], []
    for _ in range(runs):
        a.append(first())
        b.append(second())
    return min(a), min(b)


def whole_turn_figures(binary, runs):
    root = tempfile.mkdtemp(prefix="torvel-figures-", dir="/dev/shm" if os.path.isdir(
        "/dev/shm") else None)
    try:
        game = BenchGame(root)
        out_path = os.path.join(root, "out.txt")
        wall, rc = run_once([binary], game.keys, game.fresh(), out_path)  # warms the caches
        if rc != 0:
            sys.exit("torvel ended with %d on the benchmark turn" % rc)
        game.check_files()
        figures = {"terminal_bytes": os.path.getsize(out_path),
                   "keys": os.path.getsize(game.keys)}
        if shutil.which("strace"):
            figures["writes"], figures["syncs"] = syscall_counts(binary, game, out_path)
        if os.path.exists("/usr/bin/time"):
            figures["peak_kib"] = peak_memory_kib(binary, game, out_path)

        def turn():
            wall, rc = run_once([binary], game.keys, game.fresh(), out_path)
            if rc != 0:
                sys.exit("torvel ended with %d on the benchmark turn" % rc)
            return wall

        def true_like_turn():
            return run_once(["/bin/true"], game.keys, game.fresh(), out_path)[0]

        figures["turn"] = fastest_interleaved(runs, turn, true_like_turn)

        empty = os.path.join(root, "empty")
        open(empty, "wb").close()

        def start_up():
            wall, rc = run_once([binary], empty, game.work, out_path)
            if rc != 2:  # the input ended before the run was done
                sys.exit("torvel ended with %d on an empty input" % rc)
            return wall

        figures["start"] = fastest_interleaved(
            runs, start_up, lambda: run_once(["/bin/true"], empty, game.work, out_path)[0])
    finally:
        shutil.rmtree(root)
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--floor", help="torvel_io_floor (default: bench/ of the binary's build)")
    parser.add_argument("--before", help="an earlier build of torvel, for the turn on the disk")
    parser.add_argument("--disk", help="a folder on the disk (default: the binary's folder)")
    parser.add_argument("--write-forms",
                        help="torvel_write_forms (default: bench/ of the binary's build)")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    floor = os.path.abspath(args.floor or os.path.join(os.path.dirname(binary), "bench",
                                                       "torvel_io_floor"))
    before = os.path.abspath(args.before) if args.before else None
    disk = os.path.abspath(args.disk or os.path.dirname(binary))
    write_forms = os.path.abspath(args.write_forms or os.path.join(os.path.dirname(binary),
                                                                   "bench", "torvel_write_forms"))

    per_key, to_field = typed_figures(binary)
    echo = echo_figures(binary, 20 * args.runs)
    f = whole_turn_figures(binary, args.runs)
    low = file_figures.floor_figures(binary, floor, args.runs)
    on_disk = file_figures.disk_figures(binary, before, args.runs, disk)
    crowded = file_figures.crowded_figures(binary, args.runs)
    long_game = file_figures.long_game_figures(binary, args.runs)
    index_cost = os.path.join(os.path.dirname(binary), "bench", "torvel_web_index_cost")
    long_web = file_figures.long_game_figures(binary, args.runs, index_cost=index_cost) \
        if os.access(index_cost, os.X_OK) else None
    replies = replies_figures.replies_figures(binary, write_forms, args.runs)
    ms = lambda s: "%.2f ms" % (1000 * s)
    both = lambda t: "%s (median %s)" % (ms(t[0]), ms(t[1]))
    ratio = lambda a, b: "%.2fx (median %.2fx)" % (a[0] / b[0], a[1] / b[1])
    interleaved = "%d interleaved runs" % args.runs
    rows = [
        ("terminal bytes per key, keys typed one at a time in an 80x25 pty (digits with "
         "Backspace in an order field)", "%.1f" % per_key, "", "", "at most 8"),
        ("bytes sent from the Enter after the sample game's header to its first order field",
         "%d" % to_field, "", "", "at most 850"),
        ("all terminal bytes of the 20x20 turn from a key script (%d keys)" % f["keys"],
         "%d" % f["terminal_bytes"], "", "", "at most 45,000"),
        ("write calls for the 20x20 turn from a key script",
         "%d" % f["writes"] if "writes" in f else "(no strace)", "", "", "at most 200"),
        ("fsync calls per turn", "%d" % f["syncs"] if "syncs" in f else "(no strace)", "", "",
         "as few as the commit needs"),
        ("whole 20x20 turn from a key script, files on tmpfs, against /bin/true, fastest of %s"
         % interleaved, ms(f["turn"][0]), ms(f["turn"][1]),
         "%.2fx" % (f["turn"][0] / f["turn"][1]), "at most 2x"),
        ("start-up that ends at once on an empty standard input, against /bin/true, fastest of "
         "%s" % interleaved, ms(f["start"][0]), ms(f["start"][1]),
         "%.2fx" % (f["start"][0] / f["start"][1]), "at most 1.5x"),
        ("time from a digit typed into an order field to its echo, against `cat` in raw mode "
         "on a terminal, median (fastest) of %d keys each, in turns" % (20 * args.runs),
         "%s (%s)" % (ms(echo[0]), ms(echo[2])), "%s (%s)" % (ms(echo[1]), ms(echo[3])),
         "%.2fx" % (echo[0] / echo[1]), "at most 1.1x"),
        ("peak memory of the 20x20 turn",
         "%.2f MiB" % (f["peak_kib"] / 1024.0) if "peak_kib" in f else "(no /usr/bin/time)",
         "", "", "at most 4 MiB"),
        ("whole 20x20 turn on tmpfs against torvel_io_floor (the same files, syncs and renames), "
         "fastest and median of %s" % interleaved, both(low["times"]["turn"]),
         both(low["times"]["floor"]), ratio(low["times"]["turn"], low["times"]["floor"]),
         "at most 1.6x"),
        ("fsync and rename calls of the turn and of torvel_io_floor (strace -c)",
         "%(fsync)d, %(rename)d" % low["calls"][0] if "calls" in low else "(no strace)",
         "%(fsync)d, %(rename)d" % low["calls"][1] if "calls" in low else "", "",
         "the same"),
        ("whole 20x20 turn on the disk of %s%s, fastest and median of %s" % (
            disk, ", against the build given with --before" if before else "", interleaved),
         both(on_disk["turn"]), both(on_disk["before"]) if before else "",
         ratio(on_disk["turn"], on_disk["before"]) if before else "", "at most 0.6x"),
    ]
    for spelling, typed in (("exact", "its own name"), ("variant", "its name in lower case")):
        rows.append((
            "whole 20x20 turn on tmpfs, the game typed with %s, in a folder of 2,000 other files "
            "against an empty folder, fastest and median of %s" % (typed, interleaved),
            both(crowded[spelling + "-2000"]), both(crowded[spelling + "-0"]),
            ratio(crowded[spelling + "-2000"], crowded[spelling + "-0"]), "at most 1.05x"))
    rows.append(("turn 200 of a long game (no orders, 199 turns in the archive) against its "
                 "turn 2, on tmpfs, fastest and median of %s" % interleaved,
                 both(long_game["turn-200"]), both(long_game["turn-2"]),
                 ratio(long_game["turn-200"], long_game["turn-2"]), "at most 1.05x"))
    if long_web:
        rows.append(("turn 200 of a long game with its web folder NAME.WEB/ against its turn 2, "
                     "index.html aside (its cost at each turn measured by torvel_web_index_cost), "
                     "on tmpfs, fastest and median of %s" % interleaved,
                     both(long_web["aside-200"]), both(long_web["aside-2"]),
                     ratio(long_web["aside-200"], long_web["aside-2"]), "at most 1.05x"))
        rows.append(("the same turns whole, index.html included (its cost at turn 200 and 2: "
                     "%s and %s)" % (ms(long_web["index-200"][0] - long_web["read-200"][0]),
                                     ms(long_web["index-2"][0] - long_web["read-2"][0])),
                     both(long_web["turn-200"]), both(long_web["turn-2"]),
                     ratio(long_web["turn-200"], long_web["turn-2"]), ""))
    rows += replies_figures.rows(replies, args.runs)
    print("| figure | torvel | compared with | ratio | target |")
    print("|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
