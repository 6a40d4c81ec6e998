"""torvel --neu in a real terminal: the program's own screens ask for the game, its GM, the
years and the players; a key that is no answer to the closing question is ignored there, as at
every question of the program; the game file is the one made by hand in tests/e2e/data/neu."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import tmuxlib  # noqa: E402

TORVEL = os.environ.get("TORVEL_BINARY", "")
SOURCE = os.environ.get("TORVEL_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../../.."))


class NewGame(unittest.TestCase):
    def test_a_new_game_typed_at_the_terminal(self):
        work = tempfile.mkdtemp(prefix="torvel-neu-")
        self.addCleanup(shutil.rmtree, work, True)
        s = tmuxlib.Session("sh -c '%s --neu KUESTE; echo RC=$?; sleep 60'" % TORVEL, work)
        self.addCleanup(s.close)

        lines = s.wait_text("Partiename:")
        self.assertEqual(lines[1], " Neue Partie KUESTE.DAT")
        self.assertEqual(lines[22], " Länder, Kurse und Zentren wie in der Beispielpartie;"
                                    " in der Datei zu ändern")
        for answer, next_question in (("Küstenpartie", "Spielleiter (GM):"),
                                      ("Ute", "Erstes Spieljahr:"),
                                      ("1901", "Letztes Spieljahr:"),
                                      ("1910", "Pseudonym von Spieler 1:"),
                                      ("Ahab", "Bargeld von Spieler 1 in Kj:"),
                                      ("1000", "Pseudonym von Spieler 2:"),
                                      ("Bruno", "Bargeld von Spieler 2 in Kj:"),
                                      ("1200,50", "Pseudonym von Spieler 3:")):
            s.text(answer)
            s.keys("Enter")
            lines = s.wait_text(next_question)
        self.assertEqual(lines[1], " Neue Partie KUESTE.DAT: die Spieler")
        self.assertEqual(lines[3], " Pseudonym von Spieler 1: Ahab")
        self.assertEqual(lines[6], " Bargeld von Spieler 2 in Kj: 1200,50")
        s.keys("Enter")
        lines = s.wait_text("so anlegen")
        self.assertEqual(lines[3], " Partiename: Küstenpartie (Diplomacy mit Börse,  GM: Ute)")
        self.assertEqual(lines[9].rstrip(), "  1 Ahab                    1000.00 Kj")
        self.assertEqual(lines[10].rstrip(), "  2 Bruno                   1200.50 Kj")
        self.assertEqual(lines[20].rstrip(), " Partie KUESTE.DAT so anlegen ? (j/n) :")
        # At a terminal a key that is no answer is ignored; the "j" after it answers.
        s.text("xj")
        s.wait_text("weiter mit Return")
        self.assertFalse(os.path.exists(os.path.join(work, "KUESTE.LCK")))
        s.keys("Enter")
        lines = s.wait_text("RC=")
        self.assertIn("RC=0", "\n".join(lines))
        with open(os.path.join(work, "KUESTE.DAT"), "rb") as f:
            written = f.read()
        with open(os.path.join(SOURCE, "tests", "e2e", "data", "neu", "KUESTE.DAT"), "rb") as f:
            self.assertEqual(written, f.read())
        self.assertEqual(sorted(os.listdir(work)),
                         ["KUESTE.DAT", "KUESTE.KEY", "KUESTE.POST", "KUESTE.WEB"])


if __name__ == "__main__":
    tmuxlib.run_tests(TORVEL)
