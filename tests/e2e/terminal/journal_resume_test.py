"""A turn of 20 players and 20 countries typed into a real terminal (tmux), cut off by SIGHUP (a
closed SSH connection) in the middle of a random player's screen, and resumed from its journal
in a new terminal: the finished turn's files are byte for byte those of the same turn run
without a break."""

import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("TORVEL_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../../.."))
sys.path.insert(0, os.path.join(SOURCE, "tests/e2e/terminal"))
sys.path.insert(0, os.path.join(SOURCE, "bench"))
import make_bench_game as bench  # noqa: E402
import tmuxlib  # noqa: E402

TORVEL = os.environ.get("TORVEL_BINARY", "")
FILES = ["BENCH.AUS", "BENCH.TAB", "BENCH.HTM", "BENCH.DAT", "BENCH.OLD", "BENCH.PRO"]
SCRIPT = "sh -c 'echo $$ > torvel.pid; exec \"$0\"' %s; echo $? > rc.txt; sleep 60"


def read(path, mode="rb"):
    with open(path, mode) as f:
        return f.read()


def player_lines(p):
    """The journal's lines of player p's screen, answer by answer."""
    who = "Spieler %d (Spieler %02d)" % (p, p)
    if bench.no_orders(p):
        return [who + ": Zug liegt vor: n", who + ": Alles okay: j"]
    return ([who + ": Zug liegt vor: j"] +
            ["%s, Land %d (Land %02d): %+d" % (who, c, c, bench.order(p, c))
             for c in range(1, bench.COUNTRIES + 1)] + [who + ": Alles okay: j"])


def player_keys(p):
    """The keys of player p's screen, answer by answer."""
    if bench.no_orders(p):
        return ["n", "j"]
    return ["j"] + ["%+d\r" % bench.order(p, c) for c in range(1, bench.COUNTRIES + 1)] + ["j"]


class JournalResume(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="torvel-resume-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.seed = int(os.environ.get("TORVEL_RESUME_SEED", random.randrange(1 << 30)))
        self.random = random.Random(self.seed)

    def game_dir(self, name):
        path = os.path.join(self.root, name)
        os.mkdir(path)
        with open(os.path.join(path, "BENCH.DAT"), "wb") as f:
            f.write(bench.game_file())
        return path

    def session(self, cwd):
        s = tmuxlib.Session(SCRIPT % TORVEL, cwd)
        self.addCleanup(s.close)
        s.wait_text("Bitte Dateiname eingeben")
        return s

    def wait_for_player(self, s, p):
        s.wait_for(lambda ls: len(ls) > 1 and ("Pseudonym: Spieler %02d" % p) in ls[1],
                   what="the screen of player %d" % p)

    def test_a_turn_cut_off_by_sighup_is_resumed_to_the_same_files(self):
        alone = self.game_dir("alone")
        r = subprocess.run([TORVEL], cwd=alone, input=bench.keys(), capture_output=True,
                           timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)

        cut = self.game_dir("cut")
        cut_player = self.random.randrange(2, bench.PLAYERS + 1)
        answers = player_keys(cut_player)
        given = self.random.randrange(0, len(answers))  # answers of its screen before the cut
        what = "seed %d: cut at player %d after %d answers" % (self.seed, cut_player, given)

        s = self.session(cut)
        s.text("BENCH")
        s.keys("Enter")
        s.wait_text("Zug-Abgabe-Termin")
        s.text("01.01.2025\r")
        s.wait_text("...weiter mit Return")
        s.keys("Enter")
        for p in range(1, cut_player):
            self.wait_for_player(s, p)
            s.text("".join(player_keys(p)))
        self.wait_for_player(s, cut_player)
        s.text("".join(answers[:given]))
        # The program has taken the last answer and waits for the next: the journal ends with it.
        last = (player_lines(cut_player)[given - 1] if given
                else player_lines(cut_player - 1)[-1]).encode("utf-8") + b"\r\n"
        journal = os.path.join(cut, "BENCH.PRO")
        s.wait_for(lambda _: os.path.exists(journal) and read(journal).endswith(last),
                   what="the journal up to the cut")
        os.kill(int(read(os.path.join(cut, "torvel.pid"), "r")), signal.SIGHUP)
        s.wait_for(lambda _: os.path.exists(os.path.join(cut, "rc.txt")) and
                   read(os.path.join(cut, "rc.txt"), "r").strip() != "", what="the end")
        self.assertEqual(read(os.path.join(cut, "rc.txt"), "r").strip(), "129", what)
        self.assertFalse(os.path.exists(os.path.join(cut, "BENCH.OLD")), what)

        os.unlink(os.path.join(cut, "rc.txt"))
        s = self.session(cut)
        s.text("BENCH")
        s.keys("Enter")
        # The question says where the turn goes on: inside the player's screen, or after the
        # last one confirmed.
        if given:
            far = ("BENCH.PRO: Auswertung bei Spieler %d (Spieler %02d) fortsetzen? (j/n) :"
                   % (cut_player, cut_player))
        else:
            far = ("BENCH.PRO: Auswertung nach Spieler %d (Spieler %02d) fortsetzen? (j/n) :"
                   % (cut_player - 1, cut_player - 1))
        s.wait_text(far)
        s.text("j")
        self.wait_for_player(s, cut_player)
        rest = "".join(answers[given:])
        for p in range(cut_player + 1, bench.PLAYERS + 1):
            rest += "".join(player_keys(p))
        s.text(rest)
        s.wait_text("Neue Verteilung der Versorgungszentren")
        s.text("3\r" * bench.COUNTRIES + "j")
        s.wait_text("Auswertung beendet - weiter mit Return")
        s.keys("Enter")
        s.wait_for(lambda _: os.path.exists(os.path.join(cut, "rc.txt")) and
                   read(os.path.join(cut, "rc.txt"), "r").strip() != "", what="the end")
        self.assertEqual(read(os.path.join(cut, "rc.txt"), "r").strip(), "0", what)
        for name in FILES:
            self.assertEqual(read(os.path.join(cut, name)), read(os.path.join(alone, name)),
                             "%s: %s" % (what, name))


if __name__ == "__main__":
    tmuxlib.run_tests(TORVEL)
