"""A turn from the players' replies in a real terminal (tmux): the forms written by the forms
library, the replies made by Python's email package (tests/mail_in/turn_replies.py) and saved
into the game's NAME.EIN/, the list of the replies after the game's header, the screens that the
forms filled in, confirmed with j, and the files of the turn equal to those of a key script that
types the same orders. The files read are filed with the turn; one that came later, and one
changed since it was read, stay in NAME.EIN/.

The sample game's replies: Jörg Müller's orders are the README's (+200 +150 -50 0 +100 +50 -20),
Bärbel's form is blank, the Großer Khan writes +1.000, the others send nothing, and a holiday
notice holds no form. In the 20 x 20 game of the figures every player with orders answers in
one mbox, and the list takes two pages.
"""

import os
import shutil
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
WRITE_FORMS = os.environ.get("TORVEL_WRITE_FORMS", "")
TURN_REPLIES = os.path.join(SOURCE, "tests/mail_in/turn_replies.py")
SAMPLE = os.path.join(SOURCE, "sample/BEISPIEL.DAT")
SCRIPT = "sh -c '\"$0\"; echo RC=$?; sleep 60' %s"

INPUT = (0, 7)  # black on light grey
TYPED_SAMPLE = b"BEISPIEL\r1.3.2027\r\rj200\r150\r-50\r0\r100\r50\r-20\rjnjnjnjnj\r"
FILES = ["AUS", "TAB", "HTM", "DAT", "OLD"]

WAIT = " " * 42 + "...weiter mit Return"
SAMPLE_LIST = [
    "",
    " Antworten in BEISPIEL.EIN/:",
    " Spieler 1 (Jörg Müller): Zug übernommen aus \"joerg.eml\", von Jörg Müller",
    "    <joerg@example.org>.",
    " Spieler 2 (Bärbel): leeres Formular in \"baerbel.eml\", von Bärbel",
    "    <baerbel@example.org>, Betreff \"Re: Zugformular\". Kein Zug: \"0\" heißt kein",
    "    Handel.",
    " Spieler 3 (Großer Khan): abgelehnt, \"khan.eml\", von Khan <khan@example.org>:",
    "    Zeile 18 \"Land 1, England (Pfund, Kurs 1.50, Be...\": Land 1: \"+1.000\" ist",
    "      keine Anzahl: bitte ohne Punkt, Komma und Leerzeichen schreiben, zum",
    "      Beispiel +1000.",
    " Spieler 4 (Kühne Kapitänin): keine Antwort.",
    " Spieler 5 (Zaubersäbel): keine Antwort.",
    " Ohne Formular:",
    "    \"urlaub.eml\", von Kapitänin <kap@example.org>, Betreff",
    "    \"Abwesenheitsnotiz\".",
] + [""] * 7 + [WAIT, ""]

# Player 1's screen as the form filled it: the README's order screen, waiting for the GM.
JOERG = [
    "",
    " Pseudonym: Jörg Müller           SP:     42.60 (3.)  Geld:   1231.00 (3.)",
    "",
    " Liegt ein Zug für diesen Spieler vor? (j/n) :",
    "", "",
    " Bargeld =  1000.00",
    "",
    " Land                  [Währung]         SCs   Kurs   Kj/SP  (Vorrat)",
    " ----                  ---------         ---   ----   -----  --------",
    " England               [Pfund]             3   1.50   50.00  (   100): +200",
    " Frankreich            [Franc]             3   1.20   40.00  (     0): +150",
    " Deutschland           [Mark]              3   1.30   43.33  (    50): -50",
    " Italien               [Lira]              3   0.90   30.00  (     0): +0",
    " Österreich-Ungarn     [Krone]             3   1.00   33.33  (     0): +100",
    " Rußland               [Rubel]             4   1.10   27.50  (     0): +50",
    " Türkei                [Piaster]           3   0.80   26.67  (    20): -20",
    "",
    " Bargeld =   446.00",
    "",
    " Alles okay ? (j/n) :",
    "",
    ' Sondertasten: "*"=max. Verkauf, "/"="-499", <Esc> löscht Eingabezeile',
    "", "",
]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def without_comments(data):
    return b"".join(line for line in data.splitlines(True) if not line.startswith(b"#"))


class RepliesInTheTerminal(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="torvel-replies-")
        self.addCleanup(shutil.rmtree, self.root, True)

    def game(self, name, game_file, base):
        path = os.path.join(self.root, name)
        os.mkdir(path)
        with open(os.path.join(path, base + ".DAT"), "wb") as f:
            f.write(game_file)
        return path

    def typed(self, game_file, base, keys):
        path = self.game("getippt", game_file, base)
        r = subprocess.run([TORVEL], cwd=path, input=keys, capture_output=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        return path

    def with_replies(self, game_file, base, kind, deadline):
        path = self.game("antworten", game_file, base)
        forms = os.path.join(self.root, "formulare")
        os.mkdir(forms)
        subprocess.run([WRITE_FORMS, os.path.join(path, base + ".DAT"),
                        os.path.join(path, base + ".KEY"), forms, deadline], check=True)
        subprocess.run([sys.executable, TURN_REPLIES, kind, forms,
                        os.path.join(path, base + ".EIN")], check=True)
        return path

    def session(self, cwd):
        s = tmuxlib.Session(SCRIPT % TORVEL, cwd)
        self.addCleanup(s.close)
        s.wait_text("Bitte Dateiname eingeben")
        return s

    def start_turn(self, s, base, deadline):
        s.text(base)
        s.keys("Enter")
        s.wait_text("Zug-Abgabe-Termin")
        s.text(deadline)
        s.keys("Enter")
        s.wait_text("...weiter mit Return")
        s.keys("Enter")
        s.wait_text(" Antworten in %s.EIN/:" % base)

    def wait_screen(self, s, expected, what):
        def same(lines):
            lines = lines + [""] * (25 - len(lines))
            return all(line.rstrip() == want.rstrip() for line, want in zip(lines, expected))
        try:
            return s.wait_for(same, what=what)
        except AssertionError:
            lines = s.lines() + [""] * 25
            for i, want in enumerate(expected):
                self.assertEqual(lines[i].rstrip(), want.rstrip(), "%s, line %d" % (what, i + 1))
            raise

    def expect_typed_turn(self, played, typed, base):
        for ext in FILES:
            name = base + "." + ext
            self.assertEqual(read(os.path.join(played, name)), read(os.path.join(typed, name)),
                             name)
        self.assertEqual(without_comments(read(os.path.join(played, base + ".PRO"))),
                         without_comments(read(os.path.join(typed, base + ".PRO"))))

    def test_the_sample_turn_from_its_replies(self):
        typed = self.typed(read(SAMPLE), "BEISPIEL", TYPED_SAMPLE)
        played = self.with_replies(read(SAMPLE), "BEISPIEL", "sample", "1.3.2027")
        folder = os.path.join(played, "BEISPIEL.EIN")
        replies = {name: read(os.path.join(folder, name)) for name in os.listdir(folder)}
        s = self.session(played)
        self.start_turn(s, "BEISPIEL", "1.3.2027")
        self.wait_screen(s, SAMPLE_LIST, "the list of the replies")
        s.keys("Enter")
        self.wait_screen(s, JOERG, "player 1's screen as his form filled it")
        cells = s.cells()
        for line in range(10, 17):
            field = cells[line][71:76]
            self.assertTrue(all((fg, bg) == INPUT for ch, fg, bg in field if ch != " "),
                            "line %d: %r" % (line + 1, field))
        s.keys("j")
        s.wait_text("Pseudonym: Bärbel")
        # A reply that comes now, and one changed since the run read it, stay for the next run.
        with open(os.path.join(folder, "spaet.eml"), "wb") as f:
            f.write(replies["joerg.eml"])
        with open(os.path.join(folder, "khan.eml"), "ab") as f:
            f.write(b"\nNachtrag.\n")
        s.text("njnjnjnj")
        s.wait_text(" Auswertung beendet - weiter mit Return")
        s.keys("Enter")
        s.wait_text("RC=0")
        self.expect_typed_turn(played, typed, "BEISPIEL")
        self.assertIn(b"# Zug aus BEISPIEL.EIN/: \"joerg.eml\", von J\xc3\xb6rg M\xc3\xbcller "
                      b"<joerg@example.org>\r\nSpieler 1 (J\xc3\xb6rg M\xc3\xbcller): Zug liegt "
                      b"vor: j\r\n", read(os.path.join(played, "BEISPIEL.PRO")))
        self.assertEqual(sorted(os.listdir(folder)), ["khan.eml", "spaet.eml"])
        self.assertEqual(read(os.path.join(folder, "khan.eml")), replies["khan.eml"] +
                         b"\nNachtrag.\n")
        filed = os.path.join(played, "BEISPIEL.ARCHIV", "1901-1", "EIN")
        self.assertEqual(sorted(os.listdir(filed)), ["baerbel.eml", "joerg.eml", "urlaub.eml"])
        for name in os.listdir(filed):
            self.assertEqual(read(os.path.join(filed, name)), replies[name], name)

    def test_a_list_of_two_pages_and_twenty_replies_in_one_mbox(self):
        typed = self.typed(bench.game_file(), "BENCH", bench.keys())
        played = self.with_replies(bench.game_file(), "BENCH", "bench", "01.01.2025")
        s = self.session(played)
        self.start_turn(s, "BENCH", "01.01.2025")
        page_one = s.wait_text(" Seite 1 von 2")
        self.assertEqual(page_one[2].rstrip(), " Spieler 1 (Spieler 01): Zug übernommen aus "
                         "\"antworten.mbox\", Nachricht 1, von")
        self.assertEqual(page_one[3].rstrip(), "    Spieler 01 <s01@example.org>.")
        self.assertEqual(page_one[14].rstrip(), " Spieler 7 (Spieler 07): keine Antwort.")
        self.assertEqual(page_one[23].rstrip(),
                         " Seite 1 von 2, blättern mit Bild auf/ab  ...weiter mit Return")
        # Spieler 11's entry does not fit below Spieler 10's: it begins the second page.
        self.assertEqual(page_one[21].rstrip(), "")
        s.keys("NPage")
        page_two = s.wait_text(" Seite 2 von 2")
        self.assertEqual(page_two[1].rstrip(), " Spieler 11 (Spieler 11): Zug übernommen aus "
                         "\"antworten.mbox\", Nachricht 10,")
        self.assertEqual(page_two[2].rstrip(), "    von Spieler 11 <s11@example.org>.")
        self.assertEqual(page_two[7].rstrip(), " Spieler 14 (Spieler 14): keine Antwort.")
        s.keys("PPage")
        s.wait_text(" Seite 1 von 2")
        s.keys("Enter")
        s.wait_text("Pseudonym: Spieler 01")
        s.wait_text(" Alles okay ?")
        keys = "".join("nj" if bench.no_orders(p) else "j" for p in range(1, bench.PLAYERS + 1))
        s.text(keys + "3\r" * bench.COUNTRIES + "j")
        s.wait_text(" Auswertung beendet - weiter mit Return")
        s.keys("Enter")
        s.wait_text("RC=0")
        self.expect_typed_turn(played, typed, "BENCH")
        self.assertEqual(os.listdir(os.path.join(played, "BENCH.EIN")), [])
        self.assertEqual(os.listdir(os.path.join(played, "BENCH.ARCHIV", "1901-2", "EIN")),
                         ["antworten.mbox"])


if __name__ == "__main__":
    if not WRITE_FORMS:
        print("TORVEL_WRITE_FORMS is not set")
        sys.exit(1)
    tmuxlib.run_tests(TORVEL)
