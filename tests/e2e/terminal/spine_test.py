"""The program in a real terminal: banner, game selection, the not-found path, the terminal
given back as it was; at 80x25 and in a larger window."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tmuxlib  # noqa: E402

TORVEL = os.environ.get("TORVEL_BINARY", "")

BANNER = [
    "",
    " " + "#" * 78,
    " # TORVEL/PC  (Börsen-Verwaltung für Diplomacy-Varianten)  ",  # build text follows
    " # Version 1.72",
    " " + "#" * 78,
    "",
]

INPUT = (0, 7)   # black on light grey
NORMAL = (7, 0)  # light grey on black


class Spine(unittest.TestCase):
    def start(self, width, height):
        self.dir = tempfile.mkdtemp(prefix="torvel-tmux-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        script = tmuxlib.settings_noted("%s; echo RC=$?" % TORVEL)
        self.session = tmuxlib.Session("sh -c '%s'" % script, self.dir, width, height)
        self.addCleanup(self.session.close)

    def check_banner(self, lines):
        self.assertEqual(lines[0], "")
        self.assertEqual(lines[1], BANNER[1])
        self.assertTrue(lines[2].startswith(BANNER[2]), lines[2])
        self.assertTrue(lines[2].endswith(" #") and len(lines[2]) == 79, lines[2])
        self.assertTrue(lines[3].startswith(BANNER[3]), lines[3])
        self.assertTrue(lines[3].endswith("[2002-08-31 20:59] #") and len(lines[3]) == 79)
        self.assertEqual(lines[4], BANNER[4])
        self.assertEqual(lines[5], "")

    def run_not_found(self, width, height):
        self.start(width, height)
        s = self.session
        lines = s.wait_text("Bitte Dateiname eingeben")
        self.check_banner(lines)
        self.assertEqual(lines[7], " Welche Partie soll ausgewertet werden ?")
        s.text("nix")
        s.keys("Enter")
        lines = s.wait_text("nicht gefunden")
        self.assertEqual(lines[8],
                         ' Bitte Dateiname eingeben (max. 8 Zeichen, ohne ".DAT"): nix')
        self.assertEqual(lines[21], "")  # no game in the folder: nothing is listed
        self.assertEqual(lines[22], ' Datei "nix.DAT" nicht gefunden!')
        self.assertEqual(lines[23].rstrip(),
                         " Das Programm wird abgebrochen. (weiter mit <Return>)")
        cells = s.cells()
        start = len(' Bitte Dateiname eingeben (max. 8 Zeichen, ohne ".DAT"): ')
        typed = cells[8][start:start + 3]
        self.assertEqual("".join(c[0] for c in typed), "nix")
        self.assertTrue(all((c[1], c[2]) == INPUT for c in typed), typed)
        prompt = cells[8][1:10]
        self.assertTrue(all((c[1], c[2]) == NORMAL for c in prompt), prompt)
        for line in lines:
            self.assertLessEqual(len(line.rstrip()), 80)
        s.text("ab")  # ignored at the wait
        s.keys("Enter")
        lines = s.wait_text("RC=")
        self.assertIn("RC=0", "\n".join(lines))
        self.assertIn("MARKER-BEFORE", "\n".join(lines))  # the primary screen is back
        self.assertNotIn("TORVEL/PC", "\n".join(lines))
        s.wait_text("MARKER-AFTER")
        before, after = tmuxlib.noted_settings(self.dir)
        self.assertEqual(before, after)
        self.assertEqual(sorted(os.listdir(self.dir)), ["after.txt", "before.txt"])

    def test_80x25(self):
        self.run_not_found(80, 25)

    def test_larger_window_shows_the_same_picture_top_left(self):
        self.run_not_found(100, 30)

    def test_suspend_and_resume_give_the_terminal_back_and_redraw(self):
        self.dir = tempfile.mkdtemp(prefix="torvel-tmux-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.session = tmuxlib.Session("bash --norc --noprofile -i", self.dir, 80, 25)
        self.addCleanup(self.session.close)
        s = self.session
        s.text("stty -a > before.txt; %s" % TORVEL)
        s.keys("Enter")
        s.wait_text("Bitte Dateiname eingeben")
        s.text("abc")
        # The terminal drops keys not yet read when Ctrl-Z stops the program: they must be
        # on the screen first.
        s.wait_text('ohne ".DAT"): abc')
        s.keys("C-z")
        s.wait_text("Stopped")
        # fg runs after stty has written during.txt; the picture again shows that it has.
        s.text("stty -a > during.txt; fg")
        s.keys("Enter")
        lines = s.wait_for(lambda ls: any('ohne ".DAT"): abc' in l for l in ls) and
                           not any("Stopped" in l for l in ls), what="the picture again")
        self.check_banner(lines)
        s.keys("C-c")
        s.wait_for(lambda ls: sum(l.startswith("bash") for l in ls) >= 3, what="the shell again")
        # The shell works the marker out, so the echo of the typed line does not match it.
        s.text("stty -a > after.txt; echo AFTER-$((40 + 2))")
        s.keys("Enter")
        s.wait_text("AFTER-42")
        with open(os.path.join(self.dir, "before.txt")) as f:
            before = f.read()
        for name in ("during.txt", "after.txt"):
            with open(os.path.join(self.dir, name)) as f:
                self.assertEqual(before, f.read(), name)

    def test_small_window_gets_a_warning(self):
        self.start(80, 23)
        lines = self.session.wait_text("zu klein")
        self.assertIn("80 x 24", "\n".join(lines))
        self.session.run("resize-window", "-t", self.session.name, "-x", "80", "-y", "25")
        lines = self.session.wait_text("Bitte Dateiname eingeben")
        self.check_banner(lines)


if __name__ == "__main__":
    tmuxlib.run_tests(TORVEL)
