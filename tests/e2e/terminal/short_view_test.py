"""The program in a terminal of 80x24, the size most terminals open with: the window's 25 lines
less the topmost blank one; at 80x25 the whole window; below 80x24 the warning, and a key typed
while it stands is dropped with the bell. The sample game BEISPIEL: its first player (Jörg
Müller) holds 100 Pfund, so a sale of 200 keeps -20 and says why on line 24."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tmuxlib  # noqa: E402

TORVEL = os.environ.get("TORVEL_BINARY", "")
SOURCE = os.environ.get("TORVEL_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../../.."))

FRAME = " " + "#" * 78
NAME_PROMPT = ' Bitte Dateiname eingeben (max. 8 Zeichen, ohne ".DAT"): '
PSEUDONYM = " Pseudonym: Jörg Müller"
HELP = ' Sondertasten: "*"=max. Verkauf, "/"="-499", <Esc> löscht Eingabezeile'
ENGLAND = " England               [Pfund]             3   1.50   50.00  (   100): "
REASON = " höchstens 100 verkaufbar"


class ShortView(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="torvel-short-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        shutil.copy(os.path.join(SOURCE, "sample", "BEISPIEL.DAT"), self.dir)
        self.s = tmuxlib.Session(TORVEL, self.dir, 80, 24)
        self.addCleanup(self.s.close)

    def resize(self, width, height):
        self.s.run("resize-window", "-t", self.s.name, "-x", str(width), "-y", str(height))

    def bell_seen(self):
        out = self.s.run("display-message", "-p", "-t", self.s.name, "#{window_bell_flag}")
        return out.stdout.strip() == "1"

    def cursor(self):
        out = self.s.run("display-message", "-p", "-t", self.s.name, "#{cursor_x} #{cursor_y}")
        x, y = out.stdout.split()
        return int(x) + 1, int(y) + 1

    def test_24_lines_25_lines_and_too_small(self):
        s = self.s
        # The banner's first line is blank, so the view starts with its frame.
        lines = s.wait_text("Bitte Dateiname eingeben")
        self.assertEqual(len(lines), 24)
        self.assertEqual(lines[0], FRAME)
        self.assertEqual(lines[6], " Welche Partie soll ausgewertet werden ?")
        self.assertEqual(lines[7], NAME_PROMPT.rstrip())
        self.assertEqual(self.cursor(), (len(NAME_PROMPT) + 1, 8))

        # Too small: the warning, and a key typed meanwhile is not taken.
        self.resize(80, 23)
        lines = s.wait_text("zu klein")
        self.assertIn("80 x 24", "\n".join(lines))
        self.assertFalse(self.bell_seen())
        s.text("X")
        s.wait_for(lambda ls: self.bell_seen(), what="the bell")
        self.resize(80, 24)
        lines = s.wait_text("Bitte Dateiname eingeben")
        self.assertEqual(lines[7], NAME_PROMPT.rstrip())  # no X

        s.text("BEISPIEL")
        s.keys("Enter")
        s.wait_text("Zug-Abgabe-Termin")
        s.text("1.3.2027")
        s.keys("Enter")
        s.wait_text("weiter mit Return")
        s.keys("Enter")
        s.wait_text("Liegt ein Zug")
        s.text("j")
        s.wait_text("Bargeld =")
        s.text("-200")
        # Line 1 of the order screen is the one left out: line 24 is the last row.
        lines = s.wait_text(REASON)
        self.assertEqual(lines[0].rstrip(), PSEUDONYM + " " * 10
                         + " SP:     42.60 (3.)  Geld:   1231.00 (3.)")
        self.assertEqual(lines[9], ENGLAND + "-20")
        self.assertEqual(lines[21], HELP)
        self.assertEqual(lines[22], REASON)
        self.assertEqual(self.cursor(), (75, 10))
        reason = s.cells()[22][1:len(REASON)]
        self.assertTrue(all((c[1], c[2]) in ((7, 0), (None, None)) for c in reason), reason)

        # The whole window at 80x25, the reason line where the model has it.
        self.resize(80, 25)
        lines = s.wait_for(lambda ls: len(ls) == 25 and ls[1].startswith(PSEUDONYM),
                           what="the whole window")
        self.assertEqual(lines[0], "")
        self.assertEqual(lines[10], ENGLAND + "-20")
        self.assertEqual(lines[22], HELP)
        self.assertEqual(lines[23], REASON)
        self.assertEqual(self.cursor(), (75, 11))

        # Back to 24 lines: the picture as before; the next key taken clears the reason.
        self.resize(80, 24)
        lines = s.wait_for(lambda ls: len(ls) == 24 and ls[0].startswith(PSEUDONYM),
                           what="the short view again")
        self.assertEqual(lines[22], REASON)
        s.keys("BSpace")
        lines = s.wait_for(lambda ls: ls[9] == ENGLAND + "-2" and ls[22] == "",
                           what="the reason cleared")
        self.assertEqual(self.cursor(), (74, 10))


if __name__ == "__main__":
    tmuxlib.run_tests(TORVEL)
