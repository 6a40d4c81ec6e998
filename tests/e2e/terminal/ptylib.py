"""torvel in a pseudo-terminal of its own, for what it sends to the terminal byte by byte.

Keys are written to the terminal one piece at a time; after each piece the session waits until
the program blocks in its wait for the next key (its poll on standard input without a timeout,
read from /proc) with nothing left unread on its input, and then collects what the terminal got.
No figure depends on a guessed time: the wait ends on the program's own state."""

import fcntl
import os
import pty
import select
import signal
import struct
import subprocess
import sys
import termios
import time


def _untimed_poll():
    """The system call number and its third argument (the timeout, or for ppoll the pointer to
    it) with which the C library waits in poll() for ever, as torvel waits for a key: read off a
    small process that waits so, since the numbers differ from machine to machine (poll is 7 on
    x86-64; arm64 has only ppoll)."""
    if _untimed_poll.found is None:
        probe = subprocess.Popen(
            [sys.executable, "-c",
             "import select, sys; sys.stdout.write('r'); sys.stdout.flush(); "
             "select.poll().poll()"], stdout=subprocess.PIPE)
        try:
            probe.stdout.read(1)  # from here on the probe makes no call but its wait
            deadline = time.monotonic() + 20.0
            while True:
                with open("/proc/%d/syscall" % probe.pid) as f:
                    fields = f.read().split()
                with open("/proc/%d/stat" % probe.pid) as f:
                    state = f.read().rsplit(")", 1)[1].split()[0]
                if state == "S" and fields and fields[0].isdigit():
                    _untimed_poll.found = (fields[0], int(fields[3], 16) & 0xFFFFFFFF)
                    break
                if time.monotonic() > deadline:
                    raise AssertionError("the probe did not come to wait in poll")
                time.sleep(0.001)
        finally:
            probe.kill()
            probe.wait()
    return _untimed_poll.found


_untimed_poll.found = None


class PtySession:
    def __init__(self, argv, cwd, columns=80, lines=25, env=None):
        self.master, self.slave = pty.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", lines, columns, 0, 0))
        environment = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm-256color")
        environment.update(env or {})
        # A process group of its own in this session: a stop signal really stops it.
        self.proc = subprocess.Popen(argv, cwd=cwd, stdin=self.slave, stdout=self.slave,
                                     stderr=self.slave, env=environment, process_group=0)
        self.received = bytearray()
        self.expected_reads = 0  # bytes of input sent so far: the program has read them all

    def _bytes_read(self):
        with open("/proc/%d/io" % self.proc.pid) as f:
            for line in f:
                if line.startswith("rchar:"):
                    return int(line.split()[1])
        return 0

    def _blocked_in_key_wait(self):
        """True while the program sleeps in poll with no timeout (on its keys and its wake-up
        pipe) and its input is read up."""
        try:
            with open("/proc/%d/syscall" % self.proc.pid) as f:
                fields = f.read().split()
        except OSError:
            return False
        call, timeout = _untimed_poll()
        if not fields or fields[0] != call or int(fields[3], 16) & 0xFFFFFFFF != timeout:
            return False
        if self._bytes_read() < self.expected_reads:
            return False  # a key sent is still on its way into the terminal's queue
        waiting = struct.unpack("i", fcntl.ioctl(self.slave, termios.FIONREAD, b"\0" * 4))[0]
        return waiting == 0

    def _drain(self, quiet_s):
        while True:
            ready, _, _ = select.select([self.master], [], [], quiet_s)
            if not ready:
                return
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            self.received += data

    def wait_read(self, timeout_s=20.0):
        """Waits until the program has read every key sent and waits for the next one."""
        deadline = time.monotonic() + timeout_s
        while not self._blocked_in_key_wait():
            if time.monotonic() > deadline:
                raise AssertionError("torvel did not come to wait for a key")
            self._drain(0.002)

    def settle(self, timeout_s=20.0):
        """Waits until the program waits for a key (or has ended); returns the bytes that the
        terminal received since the last call."""
        start = len(self.received)
        deadline = time.monotonic() + timeout_s
        while not self._blocked_in_key_wait():
            if self.proc.poll() is not None:
                break
            if time.monotonic() > deadline:
                raise RuntimeError("torvel did not come to wait for a key")
            self._drain(0.002)
        # The program is asleep; what it wrote reaches the master side on its own.
        self._drain(0.05)
        return bytes(self.received[start:])

    def wait_asleep(self, timeout_s=20.0):
        """Waits until the program sleeps, whatever it waits in, with every byte sent read."""
        deadline = time.monotonic() + timeout_s
        while self.state() != "S" or self._bytes_read() < self.expected_reads:
            if time.monotonic() > deadline:
                raise AssertionError("the program did not come to sleep")
            self._drain(0.001)
        self._drain(0)

    def echo_time(self, data):
        """Sends data and returns the seconds until the terminal gets its first byte back."""
        self.expected_reads = self._bytes_read() + len(data)
        start = time.perf_counter()
        os.write(self.master, data)
        ready, _, _ = select.select([self.master], [], [], 20.0)
        end = time.perf_counter()
        if not ready:
            raise AssertionError("nothing came back for %r" % data)
        self.received += os.read(self.master, 65536)
        return end - start

    def state(self):
        """The process state letter of /proc (S sleeping, T stopped, ...)."""
        with open("/proc/%d/stat" % self.proc.pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]

    def wait_stopped(self, timeout_s=20.0):
        deadline = time.monotonic() + timeout_s
        while self.state() != "T":
            if time.monotonic() > deadline:
                raise RuntimeError("torvel did not stop")
            self._drain(0.002)
        self._drain(0.05)

    def resize(self, columns, lines):
        """A new window size; a terminal that is not the program's controlling terminal sends
        no SIGWINCH, so it is sent here."""
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", lines, columns, 0, 0))
        self.proc.send_signal(signal.SIGWINCH)

    def wait_bytes(self, predicate, what, timeout_s=20.0):
        """Reads what the terminal gets until predicate(all bytes so far) holds. Bytes are
        written in order, so whatever the program wrote before the bytes waited for is there
        too; the timeout only turns a hang into a failure."""
        deadline = time.monotonic() + timeout_s
        while not predicate(bytes(self.received)):
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %s; got %r"
                                     % (what, bytes(self.received[-400:])))
            ready, _, _ = select.select([self.master], [], [], 0.05)
            if ready:
                try:
                    data = os.read(self.master, 65536)
                except OSError:
                    data = b""
                self.received += data
        return bytes(self.received)

    def send(self, data):
        # What the program reads besides its keys (the game file) only adds to rchar, so the
        # count is a lower bound of what must have been read once the keys are taken.
        self.expected_reads = self._bytes_read() + len(data)
        os.write(self.master, data)

    def type(self, data):
        """Sends `data` and waits for the program; returns what the terminal received."""
        self.send(data)
        return self.settle()

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        os.close(self.master)
        os.close(self.slave)
