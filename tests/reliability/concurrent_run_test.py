"""Two runs on the same game: while a first run in a real terminal (tmux) holds the game, a
second run with a key script is refused at once with a clear message and exit code 1 and
touches nothing; the first run then finishes its turn as if the second had never been there."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("TORVEL_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../.."))
sys.path.insert(0, os.path.join(SOURCE, "tests/e2e/terminal"))
import tmuxlib  # noqa: E402

TORVEL = os.environ.get("TORVEL_BINARY", "")
EXAMPLE = os.path.join(SOURCE, "tests/e2e/data/example")
GAME_FILES = ["BSP.AUS", "BSP.DAT", "BSP.HTM", "BSP.OLD", "BSP.TAB"]


def read(path, mode="rb"):
    with open(path, mode) as f:
        return f.read()


def keys():
    return read(os.path.join(EXAMPLE, "keys.txt"))


def state_of(directory):
    """Every entry with its bytes and its modification time."""
    result = {}
    for name in sorted(os.listdir(directory)):
        path = os.path.join(directory, name)
        result[name] = (read(path), os.stat(path).st_mtime_ns)
    return result


def run_with_script(directory, script, timeout=60):
    """A run that waited for the lock would never end while the first run holds the game: the
    timeout turns that into a failure, whatever the machine's load."""
    return subprocess.run([TORVEL], cwd=directory, input=script, capture_output=True,
                          timeout=timeout)


class ConcurrentRuns(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The files of the example turn when it runs alone.
        cls.reference_dir = tempfile.mkdtemp(prefix="torvel-alone-")
        shutil.copy(os.path.join(EXAMPLE, "BSP.DAT"), cls.reference_dir)
        r = run_with_script(cls.reference_dir, keys())
        assert r.returncode == 0, r.stderr
        cls.reference = {n: read(os.path.join(cls.reference_dir, n)) for n in GAME_FILES}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.reference_dir, True)

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="torvel-concurrent-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        shutil.copy(os.path.join(EXAMPLE, "BSP.DAT"), self.dir)
        # The first run's screen goes to the terminal; its exit status to a file.
        script = "%s; echo $? > rc.txt; sleep 60" % TORVEL
        self.first = tmuxlib.Session("sh -c '%s'" % script, self.dir)
        self.addCleanup(self.first.close)
        s = self.first
        s.wait_text("Bitte Dateiname eingeben")
        s.text("BSP")
        s.keys("Enter")
        s.wait_text("Zug-Abgabe-Termin")
        s.text("12.04.2003")
        s.keys("Enter")
        s.wait_text("...weiter mit Return")

    def refuse_second(self):
        before = state_of(self.dir)
        # Refused at once: the first run holds the game until it gets more keys.
        r = run_with_script(self.dir, keys())
        self.assertEqual(r.returncode, 1, r.stderr)
        message = r.stderr.decode("utf-8")
        self.assertIn("BSP", message)
        self.assertIn("wird gerade von einem anderen torvel-Lauf ausgewertet", message)
        self.assertEqual(state_of(self.dir), before)

    def finish_first(self, typed):
        """Types the rest of the example keys after `typed` into the first run."""
        s = self.first
        rest = keys().decode("cp437")
        rest = rest[rest.index(typed) + len(typed):]
        for ch in rest:
            s.keys("Enter") if ch == "\r" else s.text(ch)
        rc = os.path.join(self.dir, "rc.txt")
        s.wait_for(lambda _: os.path.exists(rc) and read(rc, "r").strip() != "", timeout=10,
                   what="the end of the first run")
        self.assertEqual(read(rc, "r").strip(), "0")
        self.assertEqual(sorted(os.listdir(self.dir)), sorted(GAME_FILES + ["BSP.ARCHIV", "BSP.LCK", "BSP.PRO", "rc.txt"]))
        for name in GAME_FILES:
            self.assertEqual(read(os.path.join(self.dir, name)), self.reference[name], name)

    def test_second_run_refused_while_the_first_reads_the_game(self):
        self.refuse_second()
        self.finish_first("12.04.2003\r")

    def test_second_run_refused_while_the_first_is_in_the_order_dialogue(self):
        self.first.keys("Enter")
        self.first.wait_text("Liegt ein Zug")
        # A refused run leaves nothing behind that would block or free the game.
        self.refuse_second()
        self.refuse_second()
        self.finish_first("12.04.2003\r\r")


if __name__ == "__main__":
    tmuxlib.run_tests(TORVEL)
