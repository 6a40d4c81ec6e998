#!/usr/bin/env python3
"""The figures of a turn from the players' replies: the 20 x 20 turn of make_bench_game.py with
every player's orders taken from 20 replies in one mbox (torvel --antworten; the key script holds
the game's name, the deadline, two Enters, a "j" per confirmed screen and the centres), against
the same turn typed in a key script, files on tmpfs, the fastest of N interleaved runs each.

Where the time goes, from runs of `torvel --eingang BENCH` (the game file read and the replies
folder read and listed, no turn): with the folder empty (no mail is read, so the mail module is
not loaded), with one short mail (the module loaded and started, one message read), and with the
mbox of 20 replies. The differences are the mail module's loading and start, and the reading of
the 20 replies.

No figure is checked against its target here: the table only reports. figures.py puts these rows
into its table; alone:

usage: replies_figures.py TORVEL_BINARY --write-forms TORVEL_WRITE_FORMS [--runs N]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_bench_game as bench  # noqa: E402

TURN_REPLIES = os.path.join(HERE, "..", "tests", "mail_in", "turn_replies.py")
SHORT_MAIL = (b"From: Spieler 01 <s01@example.org>\r\nTo: gm@example.org\r\nSubject: Zug\r\n"
              b"Date: Mon, 01 Apr 2024 10:00:00 +0000\r\n\r\nIch melde mich noch.\r\n")


def replies_keys():
    keys = "BENCH\r01.01.2025\r\r\r"
    for p in range(1, bench.PLAYERS + 1):
        keys += "nj" if bench.no_orders(p) else "j"
    keys += "3\r" * bench.COUNTRIES + "j" + "\r"
    return keys.encode("ascii")


class Games:
    """The game, its key, its replies, and a folder to run each kind of run in afresh."""

    def __init__(self, root, write_forms):
        self.root = root
        self.source = os.path.join(root, "source")
        os.mkdir(self.source)
        with open(os.path.join(self.source, "BENCH.DAT"), "wb") as f:
            f.write(bench.game_file())
        forms = os.path.join(root, "forms")
        os.mkdir(forms)
        subprocess.run([write_forms, os.path.join(self.source, "BENCH.DAT"),
                        os.path.join(self.source, "BENCH.KEY"), forms, "01.01.2025"], check=True)
        self.mbox = os.path.join(root, "replies")
        subprocess.run([sys.executable, TURN_REPLIES, "bench", forms, self.mbox], check=True)
        self.files = {}
        for name, data in (("keys", bench.keys()), ("replies_keys", replies_keys()),
                           ("empty", b"")):
            self.files[name] = os.path.join(root, name)
            with open(self.files[name], "wb") as f:
                f.write(data)
        self.out = os.path.join(root, "out")

    def fresh(self, name, replies=None):
        """A folder with the game file, the key and, in BENCH.EIN/, the mbox of the replies
        ("mbox"), the short mail ("short"), nothing ("empty") or no folder (None)."""
        work = os.path.join(self.root, "run-" + name)
        shutil.rmtree(work, ignore_errors=True)
        os.mkdir(work)
        for file in ("BENCH.DAT", "BENCH.KEY"):
            shutil.copy(os.path.join(self.source, file), work)
        if replies is not None:
            folder = os.path.join(work, "BENCH.EIN")
            os.mkdir(folder)
            if replies == "mbox":
                shutil.copy(os.path.join(self.mbox, "antworten.mbox"), folder)
            elif replies == "short":
                with open(os.path.join(folder, "kurz.eml"), "wb") as f:
                    f.write(SHORT_MAIL)
        return work

    def run(self, argv, keys, work, expect=0):
        with open(self.files[keys], "rb") as stdin, open(self.out, "wb") as out:
            start = time.perf_counter()
            proc = subprocess.run(argv, stdin=stdin, stdout=out, stderr=subprocess.DEVNULL,
                                  cwd=work)
            elapsed = time.perf_counter() - start
        if proc.returncode != expect:
            sys.exit("%s ended with %d" % (" ".join(argv), proc.returncode))
        return elapsed


def replies_figures(binary, write_forms, runs):
    """The fastest time of each kind of run, in seconds, by name: "keys", "replies", "list
    empty", "list short", "list mbox", "true"."""
    binary = os.path.abspath(binary)
    root = tempfile.mkdtemp(prefix="torvel-replies-figures-",
                            dir="/dev/shm" if os.path.isdir("/dev/shm") else None)
    try:
        games = Games(root, os.path.abspath(write_forms))
        # The turn from the replies saves what the key script saves.
        typed = games.fresh("check-typed")
        games.run([binary], "keys", typed)
        played = games.fresh("check-replies", "mbox")
        games.run([binary, "--antworten"], "replies_keys", played)
        for ext in ("AUS", "TAB", "HTM", "DAT", "OLD"):
            with open(os.path.join(typed, "BENCH." + ext), "rb") as a, \
                    open(os.path.join(played, "BENCH." + ext), "rb") as b:
                if a.read() != b.read():
                    sys.exit("the turn from the replies differs in BENCH." + ext)
        kinds = {
            "keys": lambda: games.run([binary], "keys", games.fresh("keys")),
            "replies": lambda: games.run([binary, "--antworten"], "replies_keys",
                                         games.fresh("replies", "mbox")),
            "list empty": lambda: games.run([binary, "--eingang", "BENCH"], "empty",
                                            games.fresh("list-empty", "empty")),
            "list short": lambda: games.run([binary, "--eingang", "BENCH"], "empty",
                                            games.fresh("list-short", "short")),
            "list mbox": lambda: games.run([binary, "--eingang", "BENCH"], "empty",
                                           games.fresh("list-mbox", "mbox")),
            "true": lambda: games.run(["/bin/true"], "keys", games.fresh("true")),
        }
        for run in kinds.values():
            run()  # warms the caches
        times = {name: [] for name in kinds}
        for _ in range(runs):
            for name, run in kinds.items():
                times[name].append(run())
        return {name: min(values) for name, values in times.items()}
    finally:
        shutil.rmtree(root)


def rows(best, runs):
    """The table's rows of the figures."""
    ms = lambda s: "%.2f ms" % (1000 * s)
    return [
        ("whole 20x20 turn from 20 replies in one mbox (--antworten) against the same turn from "
         "a key script, files on tmpfs, fastest of %d interleaved runs" % runs,
         ms(best["replies"]), ms(best["keys"]), "%.2fx" % (best["replies"] / best["keys"]),
         "at most 1.3x"),
        ("of it: torvel --eingang BENCH with BENCH.EIN/ empty (the game file read, no mail "
         "module) against /bin/true", ms(best["list empty"]), ms(best["true"]), "", ""),
        ("of it: the mail module loaded and started, one short mail read (--eingang, against "
         "BENCH.EIN/ empty)", "+" + ms(best["list short"] - best["list empty"]), "", "", ""),
        ("of it: the other 19 replies of the mbox read (--eingang, against one short mail)",
         "+" + ms(best["list mbox"] - best["list short"]), "", "", ""),
    ]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--write-forms", required=True)
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    best = replies_figures(args.binary, args.write_forms, args.runs)
    print("| figure | torvel | compared with | ratio | target |")
    print("|---|---|---|---|---|")
    for row in rows(best, args.runs):
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
