"""Drives torvel in a real terminal: a tmux session of a fixed size, keys sent with send-keys,
screens read back with capture-pane (text and colours)."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import uuid

SGR = re.compile(r"\x1b\[([0-9;]*)m")


def tmux(*args, check=True):
    return subprocess.run(["tmux", *args], check=check, capture_output=True, text=True)


class Session:
    """One detached tmux session whose only pane runs `command` in `cwd`."""

    def __init__(self, command, cwd, width=80, height=25):
        self.name = "torvel-" + uuid.uuid4().hex[:8]
        self.socket = os.path.join(tempfile.gettempdir(), self.name + ".sock")
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm-256color")
        subprocess.run(["tmux", "-S", self.socket, "-u", "-f", "/dev/null", "new-session", "-d",
                        "-s", self.name, "-x", str(width), "-y", str(height), "-c", cwd,
                        command], check=True, env=env)
        self.run("set-option", "-t", self.name, "status", "off")
        self.run("set-option", "-t", self.name, "remain-on-exit", "on")
        self.run("resize-window", "-t", self.name, "-x", str(width), "-y", str(height),
                 check=False)

    def run(self, *args, check=True):
        return subprocess.run(["tmux", "-S", self.socket, *args], check=check,
                              capture_output=True, text=True)

    def keys(self, *keys):
        """Sends tmux key names (Enter, Escape, BSpace, Up ...) or literal text with -l."""
        self.run("send-keys", "-t", self.name, *keys)

    def text(self, literal):
        self.run("send-keys", "-t", self.name, "-l", "--", literal)

    def lines(self):
        out = self.run("capture-pane", "-p", "-t", self.name).stdout
        return out.split("\n")[:-1]

    def cells(self):
        """Every line as a list of (character, foreground, background); None = default."""
        out = self.run("capture-pane", "-p", "-e", "-t", self.name).stdout
        result = []
        fg = bg = None  # capture-pane carries colours over line ends
        for raw in out.split("\n")[:-1]:
            row = []
            pos = 0
            for m in SGR.finditer(raw):
                for ch in raw[pos:m.start()]:
                    row.append((ch, fg, bg))
                pos = m.end()
                codes = [int(c) if c else 0 for c in m.group(1).split(";")]
                for c in codes:
                    if c == 0:
                        fg = bg = None
                    elif 30 <= c <= 37:
                        fg = c - 30
                    elif c == 39:
                        fg = None
                    elif 40 <= c <= 47:
                        bg = c - 40
                    elif c == 49:
                        bg = None
            for ch in raw[pos:]:
                row.append((ch, fg, bg))
            result.append(row)
        return result

    def wait_for(self, predicate, timeout=15.0, what="screen"):
        deadline = time.time() + timeout
        while True:
            lines = self.lines()
            if predicate(lines):
                return lines
            if time.time() > deadline:
                raise AssertionError("timed out waiting for %s; screen:\n%s"
                                     % (what, "\n".join(lines)))
            time.sleep(0.03)

    def wait_text(self, text, timeout=15.0):
        return self.wait_for(lambda ls: any(text in l for l in ls), timeout, repr(text))

    def close(self):
        self.run("kill-server", check=False)
        if os.path.exists(self.socket):
            os.unlink(self.socket)


def settings_noted(command):
    """A shell script that notes the terminal's settings (stty -a) in before.txt, runs command
    and notes them again in after.txt. MARKER-BEFORE and MARKER-AFTER show on the screen once
    each file is complete (a file that exists may still be empty); the shell then stays, so the
    screen can be read."""
    return ("stty -a > before.txt; echo MARKER-BEFORE; %s; "
            "stty -a > after.txt; echo MARKER-AFTER; sleep 60" % command)


def noted_settings(directory):
    """The terminal's settings before and after the command of settings_noted."""
    texts = []
    for name in ("before.txt", "after.txt"):
        with open(os.path.join(directory, name)) as f:
            texts.append(f.read())
    return texts


def have_tmux():
    return shutil.which("tmux") is not None


def run_tests(torvel):
    """The main of a terminal test script: its tests, or a failure that says what is missing."""
    if not torvel:
        print("TORVEL_BINARY is not set")
        sys.exit(1)
    if not have_tmux():
        print("tmux missing")
        sys.exit(1)
    unittest.main(module="__main__")
