"""Interrupting a run in a real terminal (tmux): SIGINT (from Ctrl-C and from kill), SIGTERM and
SIGHUP, at the game selection and inside the order dialogue. Each time the process ends with
exit status 128 + signal, one German line on standard error says what became of the turn, the
terminal settings are exactly what they were before (stty -a),
the primary screen is back, NAME.DAT and NAME.OLD are as they were and no temporary file is
left."""

import os
import shutil
import signal
import sys
import tempfile
import time
import unittest

SOURCE = os.environ.get("TORVEL_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../.."))
sys.path.insert(0, os.path.join(SOURCE, "tests/e2e/terminal"))
import tmuxlib  # noqa: E402

TORVEL = os.environ.get("TORVEL_BINARY", "")
EXAMPLE = os.path.join(SOURCE, "tests/e2e/data/example")

# The shell keeps going after the signal (a trap with a command is not inherited by the program),
# notes the program's exit status and the terminal settings after it.
SCRIPT = "trap true INT TERM HUP; " + tmuxlib.settings_noted(
    "sh -c 'echo $$ > torvel.pid; exec \"$0\"' %s; echo $? > rc.txt")


def read(path, mode="rb"):
    with open(path, mode) as f:
        return f.read()


class TerminalSignals(unittest.TestCase):
    def start(self, earlier_backup=False):
        self.dir = tempfile.mkdtemp(prefix="torvel-signal-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        shutil.copy(os.path.join(EXAMPLE, "BSP.DAT"), self.dir)
        if earlier_backup:
            with open(self.path("BSP.OLD"), "wb") as f:
                f.write(b"vom letzten Zug\r\n")
        self.game = read(os.path.join(self.dir, "BSP.DAT"))
        self.session = tmuxlib.Session("sh -c '%s'" % SCRIPT.replace("'", "'\\''") % TORVEL,
                                       self.dir)
        self.addCleanup(self.session.close)
        self.session.wait_text("Bitte Dateiname eingeben")

    def path(self, name):
        return os.path.join(self.dir, name)

    def into_order_dialogue(self):
        s = self.session
        s.text("BSP")
        s.keys("Enter")
        s.wait_text("Zug-Abgabe-Termin")
        s.text("morgen")
        s.keys("Enter")
        s.wait_text("...weiter mit Return")
        s.keys("Enter")
        s.wait_text("Liegt ein Zug")
        s.text("j")
        s.wait_text("Sondertasten")
        s.text("12")  # half an order in the line editor
        s.wait_for(lambda ls: any("12" in l[70:] for l in ls), what="the typed order")

    def interrupt(self, sig, by_key=False):
        if by_key:
            self.session.keys("C-c")
        else:
            pid = int(read(self.path("torvel.pid"), "r"))
            os.kill(pid, sig)
        lines = self.session.wait_text("MARKER-AFTER")
        return lines

    def check(self, sig, lines, files, message):
        self.assertEqual(read(self.path("rc.txt"), "r").strip(), str(128 + sig))
        # One German line after the terminal is given back says what became of the turn.
        self.assertIn(message, "".join(lines))
        before, after = tmuxlib.noted_settings(self.dir)
        self.assertEqual(before, after)
        screen = "\n".join(lines)
        self.assertIn("MARKER-BEFORE", screen)  # the primary screen is back
        self.assertNotIn("TORVEL/PC", screen)
        self.assertEqual(read(self.path("BSP.DAT")), self.game)
        own = {"before.txt", "after.txt", "torvel.pid", "rc.txt"}
        self.assertEqual(sorted(set(os.listdir(self.dir)) - own), files)

    def at_selection(self, sig, by_key=False):
        self.start()
        self.session.text("BS")
        self.check(sig, self.interrupt(sig, by_key), ["BSP.DAT"],
                   " Die Auswertung wurde abgebrochen.")

    def in_order_dialogue(self, sig, by_key=False):
        self.start(earlier_backup=True)
        self.into_order_dialogue()
        # The copy of the backup waits for the turn to be saved: the previous backup stays.
        # The journal holds the answers typed so far.
        self.check(sig, self.interrupt(sig, by_key), ["BSP.DAT", "BSP.LCK", "BSP.OLD", "BSP.PRO"],
                   " Die Auswertung wurde abgebrochen; der Zug ist nicht gespeichert, BSP.DAT "
                   "bleibt unverändert.")
        self.assertEqual(read(self.path("BSP.OLD")), b"vom letzten Zug\r\n")

    def test_ctrl_c_at_selection(self):
        self.at_selection(signal.SIGINT, by_key=True)

    def test_ctrl_c_in_order_dialogue(self):
        self.in_order_dialogue(signal.SIGINT, by_key=True)

    def test_sigint_in_order_dialogue(self):
        self.in_order_dialogue(signal.SIGINT)

    def test_sigterm_at_selection(self):
        self.at_selection(signal.SIGTERM)

    def test_sigterm_in_order_dialogue(self):
        self.in_order_dialogue(signal.SIGTERM)

    def test_sighup_at_selection(self):
        self.at_selection(signal.SIGHUP)

    def test_sighup_in_order_dialogue(self):
        self.in_order_dialogue(signal.SIGHUP)


if __name__ == "__main__":
    tmuxlib.run_tests(TORVEL)
