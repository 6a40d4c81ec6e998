"""The figures of a turn's file work, for figures.py: the whole 20 x 20 turn against the floor
of its files (torvel_io_floor) on tmpfs, on the disk against an earlier build of torvel, in a
folder that holds 2,000 other files (with the game's exact name and with another spelling), and
turn 200 of a long game against its turn 2, without and with its web folder. Every comparison runs both sides in turns, on fresh
copies of the same folder, and reports the fastest and the median of each."""

import contextlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def make_game(directory, last_year=None):
    argv = [sys.executable, os.path.join(HERE, "make_bench_game.py"), directory]
    if last_year is not None:
        argv += ["--last-year", str(last_year)]
    subprocess.run(argv, check=True)


@contextlib.contextmanager
def scratch_game(prefix, disk_dir=None, last_year=None):
    """A folder of its own (on tmpfs unless disk_dir is given) with the benchmark game in its
    "source" folder; gives (root, source) and removes the folder afterwards."""
    if disk_dir is None and os.path.isdir("/dev/shm"):
        disk_dir = "/dev/shm"
    root = tempfile.mkdtemp(prefix=prefix, dir=disk_dir)
    try:
        source = os.path.join(root, "source")
        os.mkdir(source)
        make_game(source, last_year)
        yield root, source
    finally:
        shutil.rmtree(root)


def run(argv, keys, cwd, expect=0):
    """Wall time of one run with standard input from `keys`."""
    with open(keys, "rb") as k, open(os.devnull, "wb") as out:
        start = time.perf_counter()
        proc = subprocess.Popen(argv, stdin=k, stdout=out, stderr=subprocess.DEVNULL, cwd=cwd)
        proc.wait()
        elapsed = time.perf_counter() - start
    if proc.returncode != expect:
        sys.exit("%s ended with %d" % (" ".join(argv), proc.returncode))
    return elapsed


def refill(work, source_dir, names=("BENCH.DAT",), extra_files=0):
    """work afresh: a copy of source_dir's files of `names` (or of the whole folder)."""
    if os.path.exists(work):
        shutil.rmtree(work)
    if names is None:
        shutil.copytree(source_dir, work, symlinks=True)
    else:
        os.mkdir(work)
        for name in names:
            shutil.copy(os.path.join(source_dir, name), work)
    for i in range(extra_files):
        with open(os.path.join(work, "andere-%04d.txt" % i), "wb"):
            pass
    return work


def paired(runs, sides):
    """sides: (name, prepare, measure) each; prepare() gives the folder for measure(folder).
    Runs them in turns; gives {name: [seconds]}."""
    times = {name: [] for name, _, _ in sides}
    for _ in range(runs):
        for name, prepare, measure in sides:
            times[name].append(measure(prepare()))
    return times


def summary(times):
    return {name: (min(t), statistics.median(t)) for name, t in times.items()}


def manifest_of(folder, path):
    """Every file a turn left in folder, `PATH SIZE` a line."""
    with open(path, "w") as out:
        for directory, _, files in sorted(os.walk(folder)):
            for name in sorted(files):
                full = os.path.join(directory, name)
                out.write("%s %d\n" % (os.path.relpath(full, folder), os.path.getsize(full)))


def counted_calls(argv, keys, cwd):
    """fsync and rename calls of a run, counted by strace -c."""
    report = os.path.join(os.path.dirname(cwd), "strace-c.txt")
    with open(keys, "rb") as k, open(os.devnull, "wb") as out:
        subprocess.run(["strace", "-f", "-c", "-o", report, "-e", "trace=fsync,rename"] + argv,
                       stdin=k, stdout=out, stderr=subprocess.DEVNULL, cwd=cwd, check=True)
    counts = {}
    with open(report) as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 5 and fields[-1] in ("fsync", "rename"):
                counts[fields[-1]] = int(fields[3])
    return counts


def floor_figures(binary, floor, runs):
    """The whole turn on tmpfs against the floor of its files."""
    with scratch_game("torvel-floor-") as (root, source):
        keys = os.path.join(source, "bench_keys.txt")
        work = os.path.join(root, "run")
        run([binary], keys, refill(work, source))
        manifest = os.path.join(root, "MANIFEST")
        manifest_of(work, manifest)
        figures = {}
        if shutil.which("strace"):
            turn = counted_calls([binary], keys, refill(work, source))
            low = counted_calls([floor, manifest], keys, refill(work, source))
            figures["calls"] = (turn, low)
        times = paired(runs, [
            ("turn", lambda: refill(work, source), lambda w: run([binary], keys, w)),
            ("floor", lambda: refill(work, source), lambda w: run([floor, manifest], keys, w)),
        ])
        figures["times"] = summary(times)
        return figures


def disk_figures(binary, before, runs, disk_dir):
    """The whole turn on the disk (disk_dir's file system) against an earlier build."""
    with scratch_game("torvel-disk-", disk_dir) as (root, source):
        keys = os.path.join(source, "bench_keys.txt")
        work = os.path.join(root, "run")
        sides = [("turn", lambda: refill(work, source), lambda w: run([binary], keys, w))]
        if before:
            sides.append(("before", lambda: refill(work, source), lambda w: run([before], keys, w)))
        return summary(paired(runs, sides))


def crowded_figures(binary, runs):
    """The whole turn on tmpfs in a folder of 2,000 other files against an empty folder, typed
    with the game file's own name and with another spelling. Each folder has had a turn before,
    as a game's folder has."""
    with scratch_game("torvel-crowded-") as (root, source):
        keys = os.path.join(source, "bench_keys.txt")
        with open(keys, "rb") as f:
            exact = f.read()
        lower = os.path.join(source, "lower_keys.txt")
        with open(lower, "wb") as f:
            f.write(b"bench" + exact[len(b"BENCH"):])
        prepared = {}
        for crowd in (0, 2000):
            folder = os.path.join(root, "prepared-%d" % crowd)
            refill(folder, source, extra_files=crowd)
            run([binary], keys, folder)  # the turn before
            shutil.copy(os.path.join(source, "BENCH.DAT"), folder)
            prepared[crowd] = folder
        work = os.path.join(root, "run")
        sides = []
        for spelling, script in (("exact", keys), ("variant", lower)):
            for crowd in (0, 2000):
                sides.append(("%s-%d" % (spelling, crowd),
                              lambda c=crowd: refill(work, prepared[c], names=None),
                              lambda w, s=script: run([binary], s, w)))
        return summary(paired(runs, sides))


def no_orders_keys(centres):
    keys = b"BENCH\r01.01.2025\r\r" + b"nj" * 20
    if centres:
        keys += b"3\r" * 20 + b"j"
    return keys + b"\r"


def long_game_figures(binary, runs, turns=200, index_cost=None):
    """Turn `turns` of a long game against its turn 2, both with every player's orders missing,
    in the season without the centre dialogue. With index_cost (torvel_web_index_cost) the game
    has its web folder from the start, and the cost of its index.html at both turns is measured
    too: the page shows every turn, so it is set aside ("index-N", the helper that makes it
    against the one that only reads the history, as the turn does for its own line)."""
    with scratch_game("torvel-long-", last_year=1901 + turns) as (root, source):
        scripts = {}
        for centres in (True, False):
            scripts[centres] = os.path.join(source, "keys-%d.txt" % centres)
            with open(scripts[centres], "wb") as f:
                f.write(no_orders_keys(centres))
        game = refill(os.path.join(root, "game"), source)
        if index_cost:
            os.mkdir(os.path.join(game, "BENCH.WEB"))
        before = {}
        for turn in range(1, turns):
            run([binary], scripts[turn % 2 == 1], game)  # the game starts in its centre season
            if turn + 1 in (2, turns):
                before[turn + 1] = refill(os.path.join(root, "before-%d" % (turn + 1)), game,
                                          names=None)
        work = os.path.join(root, "run")
        ballast = os.path.join(root, "ballast")
        script = scripts[False]

        def fresh(n):
            # Every side copies both folders before it runs, so that the copy of the long game's
            # (its archive and web folder: 30 MB) weighs on each run alike: a run right after it
            # starts about 0.3 ms slower on tmpfs, whichever game it plays.
            refill(ballast, before[2 if n == turns else turns], names=None)
            return refill(work, before[n], names=None)
        sides = [
            ("turn-%d" % turns, lambda: fresh(turns), lambda w: run([binary], script, w)),
            ("turn-2", lambda: fresh(2), lambda w: run([binary], script, w)),
        ]
        if index_cost:
            # On a fresh copy of the folder, as the turn gets it: the helper replaces index.html.
            for n in (2, turns):
                def web_copy(n=n):
                    return os.path.join(fresh(n), "BENCH.WEB")
                sides += [
                    ("index-%d" % n, web_copy, lambda w: run([index_cost, w], script, w)),
                    ("read-%d" % n, web_copy, lambda w: run([index_cost, "--read", w], script, w)),
                ]
        figures = summary(paired(runs, sides))
        if index_cost:
            # Each side of the turn without its index.html: fastest and median.
            for n in (2, turns):
                page = [figures["index-%d" % n][i] - figures["read-%d" % n][i] for i in (0, 1)]
                figures["aside-%d" % n] = tuple(figures["turn-%d" % n][i] - page[i]
                                                for i in (0, 1))
        return figures
