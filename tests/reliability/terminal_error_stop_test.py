"""An error stop in a real terminal (tmux): a full disk while the text report is written. The
run ends with exit code 1, the terminal settings are exactly what they were before (stty -a),
and the message that names the file and the cause stands in the shell's own screen afterwards;
NAME.DAT is as it was and no temporary file is left."""

import os
import shutil
import sys
import tempfile
import unittest

SOURCE = os.environ.get("TORVEL_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../.."))
sys.path.insert(0, os.path.join(SOURCE, "tests/e2e/terminal"))
import tmuxlib  # noqa: E402

TORVEL = os.environ.get("TORVEL_BINARY", "")
EXAMPLE = os.path.join(SOURCE, "tests/e2e/data/example")
# The library of tests/reliability/preload that makes a file operation fail, as the build makes it.
SHIM = os.environ.get("TORVEL_FAULT_SHIM", "")
ENOSPC = 28


def read(path, mode="rb"):
    with open(path, mode) as f:
        return f.read()


class ErrorStopInTerminal(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="torvel-error-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        shutil.copy(os.path.join(EXAMPLE, "BSP.DAT"), self.dir)
        self.game = read(os.path.join(self.dir, "BSP.DAT"))
        asan = os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
        script = tmuxlib.settings_noted(
            "LD_PRELOAD=%s TORVEL_FAULT_OP=write TORVEL_FAULT_FILE=BSP.AUS "
            "TORVEL_FAULT_ERRNO=%d ASAN_OPTIONS=%s %s; echo RC=$?" % (SHIM, ENOSPC, asan, TORVEL))
        self.session = tmuxlib.Session("sh -c '%s'" % script, self.dir)
        self.addCleanup(self.session.close)

    def test_full_disk_while_writing_the_report(self):
        s = self.session
        s.wait_text("Bitte Dateiname eingeben")
        for ch in read(os.path.join(EXAMPLE, "keys.txt")).decode("cp437"):
            s.keys("Enter") if ch == "\r" else s.text(ch)
            if "RC=" in "\n".join(s.lines()):
                break
        lines = s.wait_text("RC=", timeout=10)
        screen = "\n".join(lines)
        self.assertIn("RC=1", screen)
        self.assertIn("MARKER-BEFORE", screen)  # the shell's own screen is back
        wrapped = "".join(lines)  # the message is longer than a line of the terminal
        self.assertIn("BSP.AUS", wrapped)
        self.assertIn("kein Platz mehr auf dem Datenträger", wrapped)
        self.assertIn("Der Zug wurde nicht gespeichert", wrapped)
        s.wait_text("MARKER-AFTER")
        before, after = tmuxlib.noted_settings(self.dir)
        self.assertEqual(before, after)
        self.assertEqual(read(os.path.join(self.dir, "BSP.DAT")), self.game)
        # Nothing of the turn is put in place, NAME.OLD included; the journal keeps the answers.
        self.assertEqual(sorted(os.listdir(self.dir)),
                         ["BSP.DAT", "BSP.LCK", "BSP.PRO", "after.txt", "before.txt"])


if __name__ == "__main__":
    if not TORVEL or not os.path.exists(SHIM):
        print("TORVEL_BINARY or TORVEL_FAULT_SHIM is not set")
        sys.exit(1)
    if not tmuxlib.have_tmux():
        print("tmux missing")
        sys.exit(1)
    unittest.main()
