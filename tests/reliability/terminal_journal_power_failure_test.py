"""A power failure right after the game master confirmed a player's screen at a terminal: the
journal holds that screen. The program runs on a pseudo-terminal with a preloaded library that
copies the game's folder after each call that changes what a power failure would leave, as the
failure leaves it (a file never synced is empty); the last copy, taken before the program waits
for the next player's answer, must hold the confirmed screen in NAME.PRO."""

import os
import shutil
import sys
import tempfile
import time
import unittest

SOURCE = os.environ.get("TORVEL_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../.."))
sys.path.insert(0, os.path.join(SOURCE, "tests/e2e/terminal"))
import ptylib  # noqa: E402

TORVEL = os.environ.get("TORVEL_BINARY", "")
SHIM = os.environ.get("TORVEL_FAULT_SHIM", "")
EXAMPLE = os.path.join(SOURCE, "tests/e2e/data/example")


def read(path):
    with open(path, "rb") as f:
        return f.read()


class JournalAfterAPowerFailure(unittest.TestCase):
    def test_a_confirmed_screen_is_on_the_disk_before_the_next_answer_is_asked(self):
        root = tempfile.mkdtemp(prefix="torvel-journal-power-")
        self.addCleanup(shutil.rmtree, root, True)
        game = os.path.join(root, "spiel")
        crash = os.path.join(root, "crash")
        os.mkdir(game)
        os.mkdir(crash)
        shutil.copy(os.path.join(EXAMPLE, "BSP.DAT"), game)
        env = {"LD_PRELOAD": SHIM, "TORVEL_CRASH_DIR": crash,
               "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"}
        s = ptylib.PtySession([TORVEL], game, env=env)
        self.addCleanup(s.close)
        s.wait_bytes(lambda b: b"ohne \".DAT\"): " in b, "the file name prompt")
        # The first player's screen of the example, answer by answer, and its confirmation.
        for keys in [b"BSP\r", b"12.04.2003\r", b"\r", b"j", b"183\r", b"-100\r", b"j"]:
            s.type(keys)
        # The program waits for the next player's answer now, and no key comes: the copies it
        # takes from here on hold what the disk holds while it waits. Under load the wait can be
        # seen a moment before the last copy is made, so the last copy is looked at until it
        # holds the screen; a journal left unsynced while the program waits never does.
        confirmed = ("Spieler 1 (Ahab), Land 2 (Italien): -100\r\n"
                     "Spieler 1 (Ahab): Alles okay: j\r\n")
        deadline = time.monotonic() + 20
        while True:
            copies = sorted(n for n in os.listdir(crash) if not n.endswith(".op"))
            self.assertTrue(copies, "no copies were taken")
            last = os.path.join(crash, copies[-1])
            op = last + ".op"
            journal = ""
            if os.path.exists(op) and os.path.exists(os.path.join(last, "BSP.PRO")):
                journal = read(os.path.join(last, "BSP.PRO")).decode("utf-8")
            if confirmed in journal or time.monotonic() > deadline:
                break
            s.wait_asleep()
            time.sleep(0.005)
        self.assertIn(confirmed, journal,
                      "after " + (read(op).decode() if os.path.exists(op) else "(no op)"))


if __name__ == "__main__":
    if not TORVEL or not os.path.exists(SHIM):
        print("TORVEL_BINARY or TORVEL_FAULT_SHIM is not set")
        sys.exit(1)
    unittest.main()
