"""The program on a pseudo-terminal, byte by byte: a terminal that reports no size gets the
picture; after a stop and a continue, and after a resize, the picture is drawn anew once and
the keys after it cost their echo alone. Every wait is for bytes the program writes after the
ones checked (the echo of a key typed for it), never for a time."""

import os
import re
import shutil
import signal
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import ptylib  # noqa: E402

TORVEL = os.environ.get("TORVEL_BINARY", "")
BANNER = "TORVEL/PC".encode()
PROMPT = b"ohne \".DAT\"): "
ENTER = b"\x1b[?1049h"
SEQUENCE = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")
LEAVE = b"\x1b[?1049l"


class OnAPty(unittest.TestCase):
    def start(self, columns=80, lines=25):
        self.dir = tempfile.mkdtemp(prefix="torvel-pty-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.s = ptylib.PtySession([TORVEL], self.dir, columns, lines)
        self.addCleanup(self.s.close)
        return self.s.wait_bytes(lambda b: PROMPT in b, "the file name prompt")

    def type_and_see(self, key):
        """Types a key that the screen shows nowhere else and returns everything the terminal
        got after what was read before, up to and including the key's echo."""
        start = len(self.s.received)
        self.s.send(key)
        data = self.s.wait_bytes(lambda b: key in b[start:], repr(key))
        return data[start:data.index(key, start) + len(key)]

    def test_a_terminal_that_reports_no_size_gets_the_picture(self):
        data = self.start(0, 0)
        self.assertIn(BANNER, data)
        self.assertNotIn(b"zu klein", data)

    def test_after_a_stop_the_picture_is_drawn_once_not_once_per_key(self):
        self.start()
        self.type_and_see(b"Q")
        stop = len(self.s.received)
        self.s.proc.send_signal(signal.SIGTSTP)
        self.s.wait_stopped()
        self.s.wait_bytes(lambda b: LEAVE in b[stop:], "the terminal given back")
        resume = len(self.s.received)
        self.s.proc.send_signal(signal.SIGCONT)
        self.s.wait_bytes(lambda b: BANNER in b[resume:], "the picture again")
        resumed = self.s.received[resume:] + self.type_and_see(b"X")
        self.assertEqual(resumed.count(ENTER), 1, resumed)
        self.assertEqual(resumed.count(BANNER), 1, resumed)
        # What was typed before the stop is back.
        self.assertIn(PROMPT + b"Q", SEQUENCE.sub(b"", resumed))
        # The keys after it: each its echo, nothing drawn again.
        self.assertEqual(self.type_and_see(b"Y"), b"Y")
        self.assertEqual(self.type_and_see(b"W"), b"W")

    def test_a_resize_draws_the_picture_once_and_a_small_window_gets_the_warning(self):
        self.start()
        self.type_and_see(b"Q")
        small = len(self.s.received)
        self.s.resize(79, 25)
        self.s.wait_bytes(lambda b: b"zu klein: 79 x 25" in b[small:], "the warning")
        warned = len(self.s.received)
        self.s.send(b"X")  # dropped with the bell: nothing is answered blind
        self.s.wait_bytes(lambda b: b"\a" in b[warned:], "the bell")
        self.s.wait_read()
        self.assertNotIn(b"X", self.s.received[small:])
        large = len(self.s.received)
        self.s.resize(100, 30)
        # Typed only once the picture is being drawn anew, so it cannot be part of it.
        self.s.wait_bytes(lambda b: BANNER in b[large:], "the picture again")
        redrawn = self.s.received[large:] + self.type_and_see(b"Y")
        self.assertEqual(redrawn.count(BANNER), 1, redrawn)
        self.assertIn(PROMPT + b"Q ", SEQUENCE.sub(b"", redrawn))  # the X was not taken
        self.assertEqual(self.type_and_see(b"W"), b"W")

if __name__ == "__main__":
    if not TORVEL and len(sys.argv) > 1:
        TORVEL = sys.argv.pop(1)
    if not TORVEL:
        print("TORVEL_BINARY is not set")
        sys.exit(1)
    unittest.main()
