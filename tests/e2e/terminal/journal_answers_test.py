"""The journal at a real terminal (tmux), with the example game of tests/e2e/data/example.

A screen answered with "n" is gone from the journal by the time the screen asks again: a run cut
off right there (SIGHUP, a closed SSH connection) and resumed with `torvel --protokoll` from a key
script saves the turn of the answers typed in the second pass, byte for byte as a run without a
break. And a finished journal that the GM edited while the game file is still the one its turn
wrote is offered for a redo: "j" does the turn again, "n" files the journal and says where,
without waiting for a key."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("TORVEL_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../../.."))
sys.path.insert(0, os.path.join(SOURCE, "tests/e2e/terminal"))
import tmuxlib  # noqa: E402

TORVEL = os.environ.get("TORVEL_BINARY", "")
EXAMPLE = os.path.join(SOURCE, "tests/e2e/data/example")
FILES = ["BSP.AUS", "BSP.TAB", "BSP.HTM", "BSP.DAT", "BSP.OLD", "BSP.PRO"]
SCRIPT = "sh -c 'echo $$ > torvel.pid; exec \"$0\"' %s; echo $? > rc.txt; sleep 60"

# The example's answers after the game's name: the deadline, the header's Enter, player 1 (j,
# +183, -100, j), player 2 (j, +200, 0, j), player 3 (n, j), the centres (6, 0, j), the closing
# Enter.
DEADLINE = "12.04.2003\r\r"
PLAYER1 = "j183\r-100\rj"
PLAYERS2AND3 = "j200\r0\rjnj"
CENTRES = "6\r0\rj"


def read(path, mode="rb"):
    with open(path, mode) as f:
        return f.read()


class JournalAtATerminal(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="torvel-answers-")
        self.addCleanup(shutil.rmtree, self.root, True)

    def game_dir(self, name):
        path = os.path.join(self.root, name)
        os.mkdir(path)
        shutil.copy(os.path.join(EXAMPLE, "BSP.DAT"), os.path.join(path, "BSP.DAT"))
        return path

    def script(self, cwd, keys, *args):
        return subprocess.run([TORVEL, *args], cwd=cwd, input=keys.encode("utf-8"),
                              capture_output=True, timeout=60)

    def session(self, cwd):
        s = tmuxlib.Session(SCRIPT % TORVEL, cwd)
        self.addCleanup(s.close)
        s.wait_text("Bitte Dateiname eingeben")
        return s

    def wait_end(self, s, cwd):
        rc = os.path.join(cwd, "rc.txt")
        s.wait_for(lambda _: os.path.exists(rc) and read(rc, "r").strip() != "", what="the end")
        return read(rc, "r").strip()

    def same_files(self, dir_a, dir_b, what):
        for name in FILES:
            self.assertEqual(read(os.path.join(dir_a, name)), read(os.path.join(dir_b, name)),
                             "%s: %s" % (what, name))

    def test_a_run_cut_right_after_n_resumes_with_the_answers_typed_again(self):
        alone = self.game_dir("alone")
        r = self.script(alone, "BSP\r" + DEADLINE + PLAYER1 + PLAYERS2AND3 + CENTRES + "\r")
        self.assertEqual(r.returncode, 0, r.stderr)

        def asks_again(screen_text, gone):
            return lambda ls: (any(screen_text in l for l in ls) and
                               not any(gone in l for l in ls))

        cases = [
            # Player 1 first types other orders and rejects them; the screen asks anew whether
            # orders arrived.
            ("player", "j150\r-50\r", " Alles okay ? (j/n) :",
             asks_again("Liegt ein Zug für diesen Spieler vor? (j/n) :", "Alles okay"),
             # The journal ends with the deadline: the header's wait for Enter comes first.
             "\r" + PLAYER1 + PLAYERS2AND3 + CENTRES + "\r"),
            # Other counts, rejected; the centre dialogue begins anew.
            ("centres", PLAYER1 + PLAYERS2AND3 + "5\r1\r", " Alle Angaben in Ordnung ? (j/n) :",
             asks_again("Neue Verteilung der Versorgungszentren", "Alle Angaben in Ordnung"),
             CENTRES + "\r"),
        ]
        for what, typed, confirmation, new_pass, rest in cases:
            cut = self.game_dir("cut-" + what)
            s = self.session(cut)
            s.text("BSP")
            s.keys("Enter")
            s.wait_text("Zug-Abgabe-Termin")
            s.text(DEADLINE)
            s.wait_text("Pseudonym: Ahab")
            s.text(typed)
            # The program waits for the confirmation: the journal holds the pass, and "n"
            # rejects it.
            s.wait_text(confirmation)
            s.text("n")
            # Once the screen asks again, the journal holds the rejected pass no more.
            s.wait_for(new_pass, what="the new pass of " + what)
            os.kill(int(read(os.path.join(cut, "torvel.pid"), "r")), signal.SIGHUP)
            self.assertEqual(self.wait_end(s, cut), "129", what)

            r = self.script(cut, "BSP\r" + rest, "--protokoll")
            self.assertEqual(r.returncode, 0, "%s: %s" % (what, r.stderr))
            self.same_files(cut, alone, what)

    def test_an_edited_journal_is_offered_for_a_redo_of_its_turn(self):
        typed = self.game_dir("typed")
        corrected = "BSP\r" + DEADLINE + "j150\r-100\rj" + PLAYERS2AND3 + CENTRES + "\r"
        self.assertEqual(self.script(typed, corrected).returncode, 0)

        for answer in ["j", "n"]:
            cut = self.game_dir("redo-" + answer)
            r = self.script(cut, "BSP\r" + DEADLINE + PLAYER1 + PLAYERS2AND3 + CENTRES + "\r")
            self.assertEqual(r.returncode, 0, r.stderr)
            journal = os.path.join(cut, "BSP.PRO")
            edited = read(journal).replace(b"(Frankreich): +183", b"(Frankreich): +150")
            with open(journal, "wb") as f:
                f.write(edited)

            s = self.session(cut)
            s.text("BSP")
            s.keys("Enter")
            question = (" BSP.PRO wurde geändert: Zug 1905-2 mit diesen Antworten wiederholen?"
                        " (j/n) :")
            lines = s.wait_text(question)
            self.assertEqual(lines[9], question)
            s.text(answer)
            if answer == "j":
                s.wait_text("Auswertung beendet - weiter mit Return")
                s.keys("Enter")
                self.assertEqual(self.wait_end(s, cut), "0")
                self.same_files(cut, typed, "redo")
                self.assertEqual(sorted(os.listdir(os.path.join(cut, "BSP.ARCHIV"))),
                                 ["1905-2", "1905-2.2"])
            else:
                # Filed at once, said below the question, and the deadline asked for next: the
                # run goes on with the turn after the saved one.
                lines = s.wait_text("Wann soll der nächste Zug-Abgabe-Termin sein:")
                self.assertEqual(lines[10], " abgelegt in BSP.ARCHIV/1905-2.unbenutzt")
                self.assertTrue(lines[11].startswith(" Wann soll der nächste Zug-Abgabe-Termin"))
                self.assertEqual(read(os.path.join(cut, "BSP.ARCHIV/1905-2.unbenutzt/BSP.PRO")),
                                 edited)
                s.text("1.5.2003\r")
                s.wait_text("Aktueller Zug: Frühjahr 1906")
                s.keys("Enter")
                s.text("njnjnj")
                s.wait_text("Auswertung beendet - weiter mit Return")
                s.keys("Enter")
                self.assertEqual(self.wait_end(s, cut), "0")


if __name__ == "__main__":
    tmuxlib.run_tests(TORVEL)
