"""Headless Chromium for the browser tests: finding it, loading a page and reading back what its
script wrote into the DOM, and keeping a screenshot. The flags are those of
tests/reports/browser_test.py: no network, no first-run work, a profile of the test's own, and
--no-sandbox only where Chromium refuses to run without it (as root)."""

import json
import os
import re
import shutil
import subprocess

SKIPPED = 77  # the exit code that CTest counts as a skipped test


def chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def _command(browser, work, extra):
    command = [browser, "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + os.path.join(work, "profile"),
               "--allow-file-access-from-files", "--enable-logging=stderr", "--v=0",
               "--run-all-compositor-stages-before-draw", "--virtual-time-budget=10000"] + extra
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    return command


def dom_result(browser, page, work):
    """Loads page (a file) and returns the JSON that its script put into <pre id="result">,
    plain ASCII, with the console messages of the run; (None, stderr) when there is none."""
    run = subprocess.run(_command(browser, work, ["--dump-dom", "file://" + page]),
                         capture_output=True, text=True, timeout=180)
    match = re.search(r'<pre id="result">(.*?)</pre>', run.stdout, re.S)
    if not match or match.group(1) in ("", "pending"):
        return None, run.stderr[-3000:]
    text = match.group(1).replace("&quot;", '"').replace("&lt;", "<").replace("&gt;", ">")
    console = [line.strip() for line in run.stderr.splitlines() if ":CONSOLE" in line]
    return json.loads(text.replace("&amp;", "&")), console


def screenshot(browser, page, work, into, width=1100, height=1600):
    """Keeps a picture of the page as a person sees it, for looking at after the test."""
    os.makedirs(os.path.dirname(into), exist_ok=True)
    subprocess.run(_command(browser, work, ["--screenshot=" + into,
                                            "--window-size=%d,%d" % (width, height),
                                            "file://" + page]),
                   capture_output=True, timeout=180)
    return os.path.exists(into) and os.path.getsize(into) > 0


# The console's symbols of the control bytes of code page 437, as the program shows them (byte 0
# as a blank); Python's cp437 codec keeps them control characters.
CONSOLE_CONTROLS = (" \u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640"
                    "\u266a\u266b\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191"
                    "\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc")


def console_text(data):
    """Code page 437 bytes (without line ends) as the console shows them."""
    out = []
    for ch in data.decode("cp437"):
        if ord(ch) < 32:
            out.append(CONSOLE_CONTROLS[ord(ch)])
        elif ord(ch) == 127:
            out.append("\u2302")
        else:
            out.append(ch)
    return "".join(out)
