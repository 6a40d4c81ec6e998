"""A whole turn typed into a real terminal (tmux send-keys), at 80x25 and in a larger window.

The game KURZ has two countries with supply centres and one that is out, two players, and is
in its centre season. Player 1 (Ahab) types two purchases that are cut, rejects them with "n"
and types orders that his cash covers; player 2 (Bruno) sent no orders; the GM types the new
centres. The screens below are written by hand from the rules of each dialogue and compared
line by line, with the cells that must show the input colours (black on light grey) and those
that must show the normal colours (light grey on black).

Values of the turn, at the start-of-turn rates (Franc 1.20 with 5 centres: 24.00 Kj/SP, the
cheapest; Lira 0.80 with 3 centres: 26.666.. -> 26.67):
  Ahab:  money 100*120 + 50*80 + 10000 = 26000; SP 100*5 + 50*3 + 10000/24 (416.67 -> 417)
         = 1067; places 2 and 2.
  Bruno: money 600*120 + 5000 = 77000; SP 600*5 + 5000/24 (208.33 -> 208) = 3208; places 1, 1.
  Ahab, pass 1: Franc +90 (10800), Lira +60 (4800): 15600 > 10000, factor 10000/15600 =
         0.641035.. -> "0.64102"; 90 * f = 57.69 -> 57, 60 * f = 38.46 -> 38; cost 6840 + 3040 =
         9880; cash after 1.20.
  Ahab, pass 2: Franc +50 (6000), Lira "*" = -50 (4000): cash 10000 + 4000 - 6000 = 80.00.
  Bruno, NMR: Franc -500 (60000), Lira 0: cash 5000 + 60000 = 650.00.
  Centres: Frankreich 5 -> 6, Italien 3 -> 3, Spanien out; total 9 of 10: 1 neutral.
  Market: Franc net -450 -> 120 - 4 = 116; Lira net -50 -> 80. KURZ.DAT is written for
  Frühjahr 1906 with Ahab 8000 / 150 / 0 and Bruno 65000 / 100 / 0.
"""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tmuxlib  # noqa: E402

TORVEL = os.environ.get("TORVEL_BINARY", "")

INPUT = (0, 7)   # black on light grey
NORMAL = (7, 0)  # light grey on black

SEP = "*" + "-" * 74 + "*"
KURZ_DAT = [
    "Kurzpartie", "Testvariante", "Otto", SEP,
    "       2 (aktuelle Jahreszeit)", "       2 (maximale Jahreszeit)", "Frühjahr", "Herbst", SEP,
    "    1905 (aktuelles Spieljahr)", "    1910 (letztes   Spieljahr)", SEP,
    "       2 (Jahreszeit mit SC-Wechsel)",
    '      10 (Gesamtzahl an SCs - 0 = "don\'t care")',
    '       0 (SC-Siegbedingung  - 0 = "don\'t care", negativ = Wert minus Spieljahr)', SEP,
    "     100 (Anzahl ge- bzw. verkaufter WE pro Kursschwankung um 0.01)", SEP,
    "       3 (Anzahl der Länder)", SEP,
    "Frankreich", "Franc", "     120 (aktueller Kurs)", "       5 (Anzahl Zentren)", SEP,
    "Italien", "Lira", "      80 (aktueller Kurs)", "       3 (Anzahl Zentren)", SEP,
    "Spanien", "Peseta", "       0 (aktueller Kurs)", "       0 (Anzahl Zentren)", SEP,
    "       2 (Anzahl der Spieler)", SEP,
    "Ahab", "   10000 ( * 0.01 Kj Bargeld )", "     100 (Franc)", "      50 (Lira)",
    "       0 (Peseta)", SEP,
    "Bruno", "    5000 ( * 0.01 Kj Bargeld )", "     600 (Franc)", "       0 (Lira)",
    "       0 (Peseta)", SEP,
]

FRAME = " " + "#" * 78
NAME_PROMPT = ' Bitte Dateiname eingeben (max. 8 Zeichen, ohne ".DAT"): '
DEADLINE_PROMPT = " Wann soll der nächste Zug-Abgabe-Termin sein: "

# The screen while the game's header waits for Enter (lines 3 and 4 hold texts of the
# implementer's choice between fixed ends and are checked apart).
HEADER_SCREEN = [
    "",
    FRAME,
    None,
    None,
    FRAME,
    "",
    "",
    " Welche Partie soll ausgewertet werden ?",
    NAME_PROMPT + "KURZ",
    DEADLINE_PROMPT + "30.04.1905",
    "",
    " Die Partiedaten werden beim Speichern nach KURZ.OLD gesichert.",
    "",
    "",
    "",
    "",
    " Partiename: Kurzpartie (Testvariante,  GM: Otto)",
    "",
    " Aktueller Zug: Herbst 1905",
    "",
    " Die Daten von 2 Spielern wurden gelesen.",
    "",
    "",
    " " * 42 + "...weiter mit Return",
    "",
]

TABLE_HEAD = [
    " Land                  [Währung]         SCs   Kurs   Kj/SP  (Vorrat)",
    " ----                  ---------         ---   ----   -----  --------",
]
HELP = ' Sondertasten: "*"=max. Verkauf, "/"="-499", <Esc> löscht Eingabezeile'
QUESTION = " Liegt ein Zug für diesen Spieler vor? (j/n) : "
# A table row: blank, name filled to 22, [currency] filled to 15, centres in 4 columns, rate in
# 7 and cost per SP in 8 columns with 2 decimals, "  (", the holding in 6 columns, "): ".
FRANKREICH = (" Frankreich" + " " * 12 + "[Franc]" + " " * 10 + "   5" + "   1.20" + "   24.00" +
              "  (%6d): ")
ITALIEN = (" Italien" + " " * 15 + "[Lira]" + " " * 11 + "   3" + "   0.80" + "   26.67" +
           "  (%6d): ")
ORDER_COLUMN = 72


def order_screen(standing, cash, rows, below):
    """One pass of the order dialogue: the standing line, the cash, the table rows with what
    stands in their order fields, the lines below the table, the help line on line 23."""
    screen = ["", standing, "", QUESTION, "", "", " Bargeld = " + cash, ""] + TABLE_HEAD + rows
    screen += below
    screen += [""] * (22 - len(screen)) + [HELP, "", ""]
    return screen


# Pseudonym, 10 blanks, " SP: ", SP in 9 columns, " (", place, ".) ", " Geld: ", money in 9
# columns, " (", place, ".)".
AHAB = (" Pseudonym: Ahab" + " " * 10 + " SP: " + "    10.67" + " (2.) " + " Geld: " +
        "   260.00" + " (2.)")
BRUNO = (" Pseudonym: Bruno" + " " * 10 + " SP: " + "    32.08" + " (1.) " + " Geld: " +
         "   770.00" + " (1.)")

# Ahab, first pass, the second order typed but not yet ended with Enter.
AHAB_TYPING = order_screen(AHAB, "  100.00", [FRANKREICH % 100 + "+90", ITALIEN % 50 + "+60"], [])
# ... and after Enter: the cash check cuts both purchases.
AHAB_CUT = order_screen(AHAB, "  100.00", [FRANKREICH % 100 + "+90", ITALIEN % 50 + "+60"], [
    " Nicht genug Bargeld vorhanden - Einkäufe werden gekürzt (Faktor: 0.64103)",
    "",
    " Bargeld =     1.20",
    "",
    " Alles okay ? (j/n) : ",
])
# After "n" the dialogue starts again on a cleared screen; nothing of the first pass is left.
AHAB_AGAIN = ["", AHAB, "", QUESTION] + [""] * 21
AHAB_COVERED = order_screen(AHAB, "  100.00", [FRANKREICH % 100 + "+50", ITALIEN % 50 + "-50"], [
    "",
    " Bargeld =    80.00",
    "",
    " Alles okay ? (j/n) : ",
])
# Bruno sent no orders: the automatic sales stand in the fields.
BRUNO_NMR = order_screen(BRUNO, "   50.00", [FRANKREICH % 600 + "-500", ITALIEN % 0 + "0"], [
    "",
    " Bargeld =   650.00",
    "",
    " Alles okay ? (j/n) : ",
])

CENTRE_HEAD = ["", " Herbst 1905", "", " Neue Verteilung der Versorgungszentren",
               " ======================================", ""]
# Blank, name filled to 20, " von ", old count in 8 columns, " auf ", the entry from column 40.
FRANKREICH_SC = " Frankreich" + " " * 10 + " von " + "       5" + " auf "
ITALIEN_SC = " Italien" + " " * 13 + " von " + "       3" + " auf "
CENTRES_TYPING = CENTRE_HEAD + [FRANKREICH_SC + "6"] + [""] * 18
CENTRES_DONE = CENTRE_HEAD + [
    FRANKREICH_SC + "       6 SC",
    ITALIEN_SC + "       3 SC",
    " Spanien" + " " * 13 + " ist bereits ex!",
    " Gesamt-Zahl der Zentren: " + "        9",
    " Es sind noch 1 Zentren neutral!",
    "",
    " Alle Angaben in Ordnung ? (j/n) : ",
] + [""] * 12
CLOSING = CENTRES_DONE[:13] + [
    " Die Daten von 2 Spielern wurden gespeichert.",
    " Auswertung beendet - weiter mit Return",
    "ok",
] + [""] * 9


class Turn(unittest.TestCase):
    def start(self, width, height):
        self.dir = tempfile.mkdtemp(prefix="torvel-turn-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        with open(os.path.join(self.dir, "KURZ.DAT"), "wb") as f:
            f.write("".join(line + "\r\n" for line in KURZ_DAT).encode("cp437"))
        script = tmuxlib.settings_noted("%s; echo RC=$?" % TORVEL)
        self.session = tmuxlib.Session("sh -c '%s'" % script, self.dir, width, height)
        self.addCleanup(self.session.close)
        self.width, self.height = width, height

    # ------------------------------------------------------------ comparisons

    def screen_is(self, expected, lines):
        """The 80x25 picture in the top-left corner equals `expected` (None: not compared);
        everything right of column 80 and below line 25 is blank."""
        lines = lines + [""] * (self.height - len(lines))
        for i, want in enumerate(expected):
            if want is not None:
                self.assertEqual(lines[i], want.rstrip(), "line %d" % (i + 1))
        for i, line in enumerate(lines):
            self.assertLessEqual(len(line), 80, "line %d: %r" % (i + 1, line))
            if i >= 25:
                self.assertEqual(line, "", "line %d" % (i + 1))

    def wait_screen(self, expected, what):
        """Waits until the screen shows `expected` and returns it; on a timeout the comparison
        names the first line that differs."""
        def matches(lines):
            lines = lines + [""] * (self.height - len(lines))
            return all(want is None or lines[i] == want.rstrip()
                       for i, want in enumerate(expected))
        try:
            lines = self.session.wait_for(matches, 5.0, what)
        except AssertionError:
            lines = self.session.lines()
        self.screen_is(expected, lines)
        return lines

    def colours(self, cells, line, first, last, colours, text=None):
        """Columns first..last (1-based) of `line` show `colours` (and `text`)."""
        row = cells[line - 1]
        got = row[first - 1:last]
        self.assertEqual(len(got), last - first + 1, "line %d: %r" % (line, row))
        if text is not None:
            self.assertEqual("".join(c[0] for c in got), text, "line %d" % line)
        for col, c in enumerate(got, first):
            if c[0] == " ":
                # A blank shows its background only: a cell cleared by the terminal and one
                # with a blank written into it look the same, whatever foreground they keep.
                self.assertEqual(c[2], colours[1], "line %d column %d %r" % (line, col, c))
            else:
                self.assertEqual((c[1], c[2]), colours, "line %d column %d %r" % (line, col, c))

    def check_banner(self, lines):
        self.assertTrue(lines[2].startswith(
            " # TORVEL/PC  (Börsen-Verwaltung für Diplomacy-Varianten)  "), lines[2])
        self.assertTrue(lines[2].endswith(" #") and len(lines[2]) == 79, lines[2])
        self.assertTrue(lines[3].startswith(" # Version 1.72"), lines[3])
        self.assertTrue(lines[3].endswith("[2002-08-31 20:59] #") and len(lines[3]) == 79)

    # ------------------------------------------------------------ the turn

    def play_turn(self, width, height):
        self.start(width, height)
        s = self.session
        lines = s.wait_text("Bitte Dateiname eingeben")
        self.check_banner(lines)
        self.assertEqual(lines[7], " Welche Partie soll ausgewertet werden ?")
        self.assertEqual(lines[8], NAME_PROMPT.rstrip())
        s.text("KURZ")
        s.keys("Enter")
        s.wait_text("Zug-Abgabe-Termin")
        s.text("30.04.1905")
        s.keys("Enter")

        # The game's header, waiting for Enter.
        lines = self.wait_screen(HEADER_SCREEN, "header")
        self.check_banner(lines)
        cells = s.cells()
        self.colours(cells, 9, len(NAME_PROMPT) + 1, len(NAME_PROMPT) + 4, INPUT, "KURZ")
        self.colours(cells, 9, 2, len(NAME_PROMPT) - 1, NORMAL)
        self.colours(cells, 10, len(DEADLINE_PROMPT) + 1, len(DEADLINE_PROMPT) + 10, INPUT,
                     "30.04.1905")
        self.colours(cells, 10, 2, len(DEADLINE_PROMPT) - 1, NORMAL)
        self.colours(cells, 17, 2, len(HEADER_SCREEN[16]), NORMAL)
        self.colours(cells, 24, 43, 62, NORMAL, "...weiter mit Return")
        s.text("x")  # any key but Enter is ignored at this wait
        s.keys("Enter")

        # Ahab: orders arrived; two purchases, the second one still being typed.
        s.wait_text("Liegt ein Zug")
        s.text("j")
        s.wait_text("Sondertasten")
        s.text("90")
        s.keys("Enter")
        s.text("60")
        self.wait_screen(AHAB_TYPING, "Ahab's orders typed")
        cells = s.cells()
        self.colours(cells, 11, ORDER_COLUMN, ORDER_COLUMN + 2, INPUT, "+90")
        self.colours(cells, 12, ORDER_COLUMN, ORDER_COLUMN + 2, INPUT, "+60")
        self.colours(cells, 11, 2, ORDER_COLUMN - 2, NORMAL)
        self.colours(cells, 12, 2, ORDER_COLUMN - 2, NORMAL)
        self.colours(cells, 2, 2, 67, NORMAL)
        self.colours(cells, 7, 2, 19, NORMAL)
        self.colours(cells, 23, 2, len(HELP), NORMAL, HELP[1:])

        # The cash check cuts both purchases.
        s.keys("Enter")
        self.wait_screen(AHAB_CUT, "the cut")
        cells = s.cells()
        self.colours(cells, 13, 2, len(AHAB_CUT[12]), NORMAL, AHAB_CUT[12][1:])
        self.colours(cells, 15, 2, 19, NORMAL, "Bargeld =     1.20")
        self.colours(cells, 11, ORDER_COLUMN, ORDER_COLUMN + 2, INPUT, "+90")

        # "n": everything again from a cleared screen.
        s.text("n")
        self.wait_screen(AHAB_AGAIN, "the dialogue again")
        s.text("j")
        s.wait_text("Sondertasten")
        s.text("+50")
        s.keys("Enter")
        s.text("*")  # the largest sale: the whole holding of 50
        self.wait_screen(AHAB_COVERED, "orders that the cash covers")
        cells = s.cells()
        self.colours(cells, 11, ORDER_COLUMN, ORDER_COLUMN + 2, INPUT, "+50")
        self.colours(cells, 12, ORDER_COLUMN, ORDER_COLUMN + 2, INPUT, "-50")
        self.colours(cells, 14, 2, 19, NORMAL)
        s.text("j")

        # Bruno: no orders; the automatic sales appear in the input colours.
        s.wait_text("Pseudonym: Bruno")
        s.text("n")
        self.wait_screen(BRUNO_NMR, "Bruno without orders")
        cells = s.cells()
        self.colours(cells, 11, ORDER_COLUMN, ORDER_COLUMN + 3, INPUT, "-500")
        self.colours(cells, 12, ORDER_COLUMN, ORDER_COLUMN, INPUT, "0")
        self.colours(cells, 11, 2, ORDER_COLUMN - 2, NORMAL)
        self.colours(cells, 14, 2, 19, NORMAL)
        s.text("j")

        # The centre dialogue: a digit being typed, then both counts rewritten in 8 columns.
        s.wait_text("Neue Verteilung der Versorgungszentren")
        s.text("6")
        self.wait_screen(CENTRES_TYPING, "a centre count being typed")
        cells = s.cells()
        self.colours(cells, 7, 40, 40, INPUT, "6")
        self.colours(cells, 7, 2, 38, NORMAL)
        s.keys("Enter")
        s.text("3")
        s.keys("Enter")
        self.wait_screen(CENTRES_DONE, "the centres typed")
        cells = s.cells()
        for line in (7, 8):
            self.colours(cells, line, 40, 47, INPUT)
            self.colours(cells, line, 48, 50, NORMAL, " SC")
            self.colours(cells, line, 2, 38, NORMAL)
        self.colours(cells, 9, 2, 36, NORMAL)
        self.colours(cells, 10, 2, 35, NORMAL)
        s.text("j")

        # The closing message waits for a whole line, echoed.
        s.wait_text("Auswertung beendet")
        s.text("ok")
        self.wait_screen(CLOSING, "the closing message")
        s.keys("Enter")

        # The program has ended: primary screen, exit code 0, the terminal as before.
        lines = s.wait_text("RC=")
        text = "\n".join(lines)
        self.assertIn("RC=0", text)
        self.assertIn("MARKER-BEFORE", text)
        self.assertNotIn("TORVEL/PC", text)
        self.assertNotIn("Auswertung beendet", text)
        s.wait_text("MARKER-AFTER")
        before, after = tmuxlib.noted_settings(self.dir)
        self.assertEqual(before, after)
        self.assertEqual(sorted(os.listdir(self.dir)),
                         ["KURZ.ARCHIV", "KURZ.AUS", "KURZ.DAT", "KURZ.HTM", "KURZ.LCK",
                          "KURZ.OLD", "KURZ.PRO", "KURZ.TAB", "after.txt", "before.txt"])
        with open(os.path.join(self.dir, "KURZ.DAT"), "rb") as f:
            dat = f.read().decode("cp437").split("\r\n")
        self.assertEqual(dat[4], "       1 (aktuelle Jahreszeit)")
        self.assertEqual(dat[9], "    1906 (aktuelles Spieljahr)")
        self.assertEqual(dat[22:24], ["     116 (aktueller Kurs)", "       6 (Anzahl Zentren)"])
        self.assertEqual(dat[27:29], ["      80 (aktueller Kurs)", "       3 (Anzahl Zentren)"])
        self.assertEqual(dat[37:41], ["Ahab", "    8000 ( * 0.01 Kj Bargeld )",
                                      "     150 (Franc)", "       0 (Lira)"])
        self.assertEqual(dat[43:47], ["Bruno", "   65000 ( * 0.01 Kj Bargeld )",
                                      "     100 (Franc)", "       0 (Lira)"])

    def test_80x25(self):
        self.play_turn(80, 25)

    def test_victory_is_announced_below_the_centre_dialogue(self):
        """Turn 2 of the Siegpartie of the multi-turn test (tests/e2e/data/sieg), typed ahead in
        one go: the two victory lines stand at the cursor below the confirmed centre dialogue,
        followed by the message of the written game file and the closing message."""
        data = os.path.join(os.path.dirname(__file__), "..", "data", "sieg")
        self.dir = tempfile.mkdtemp(prefix="torvel-victory-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        with open(os.path.join(data, "run1", "expected.DAT"), "rb") as f:
            game = f.read()
        with open(os.path.join(self.dir, "sieg.DAT"), "wb") as f:
            f.write(game)
        with open(os.path.join(data, "run2", "keys.txt"), "rb") as f:
            keys = f.read().decode("utf-8")
        self.session = tmuxlib.Session("sh -c '%s; echo RC=$?; sleep 60'" % TORVEL, self.dir)
        self.addCleanup(self.session.close)
        self.width, self.height = 80, 25
        s = self.session
        s.wait_text("Bitte Dateiname eingeben")
        pieces = keys[:-1].split("\r")  # the last Enter ends the closing message, below
        for i, piece in enumerate(pieces):
            if piece:
                s.run("send-keys", "-t", s.name, "-l", "--", piece)
            if i < len(pieces) - 1:
                s.keys("Enter")
        sc = lambda name, old, new: (" " + name + " " * (20 - len(name)) + " von " +
                                     "%8d" % old + " auf " + "%8d" % new + " SC")
        self.wait_screen([
            "",
            " Sommer 2",
            "",
            " Neue Verteilung der Versorgungszentren",
            " ======================================",
            "",
            sc("Ostland", 6, 7),
            sc("Inselreich", 5, 6),
            " Bergland" + " " * 12 + " ist bereits ex!",
            "",
            " Alle Angaben in Ordnung ? (j/n) : ",
            " Ostland hat die Siegbedingung erreicht!",
            " Inselreich hat die Siegbedingung erreicht!",
            " Die Daten von 4 Spielern wurden gespeichert.",
            " Auswertung beendet - weiter mit Return",
        ] + [""] * 10, "the victory")
        s.keys("Enter")
        self.assertIn("RC=0", "\n".join(s.wait_text("RC=")))

    def test_larger_window_shows_the_same_picture_top_left(self):
        self.play_turn(100, 32)


if __name__ == "__main__":
    tmuxlib.run_tests(TORVEL)
