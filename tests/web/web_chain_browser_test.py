#!/usr/bin/env python3
"""The web folder as the program keeps it, opened in headless Chromium: a game of four turns
played by the built program with DREIERSP.WEB/ in its folder, the last turn done again with
other answers. index.html passes `xmllint --noout`; its charts and tables are read from the DOM
and hold one point per turn for every country and player, at the history's numbers
(web_browser_test.check_folder); the history's numbers are those of each turn's own report
NAME.TAB in the archive (the redo's for its turn); every link leads to the turn's page, which
loads its style sheet and images. A screenshot of index.html is kept in the output folder.

usage: web_chain_browser_test.py --torvel TORVEL --output DIR
Exit code 0 when everything holds, 1 when something fails, 77 when Chromium is not installed.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
GAME = os.path.join(SOURCE, "tests", "e2e", "data", "dreier")
sys.path.insert(0, HERE)
import web_browser_test  # noqa: E402
from web_browser_test import headless_chromium  # noqa: E402

# The last turn again: every player without orders, other centres.
REDO_KEYS = b"DREIERSP\rNeu\r\rnjnjnj8\r10\r0\rj\r"


def play(torvel, folder, keys):
    run = subprocess.run([torvel], input=keys, cwd=folder, capture_output=True, timeout=60)
    if run.returncode != 0:
        raise RuntimeError("torvel ended with %d: %s" % (run.returncode, run.stderr[-500:]))


def make_game(torvel, folder):
    shutil.copy(os.path.join(GAME, "DREIERSP.DAT"), folder)
    os.mkdir(os.path.join(folder, "DREIERSP.WEB"))
    for turn in range(1, 5):
        with open(os.path.join(GAME, "run%d" % turn, "keys.txt"), "rb") as f:
            play(torvel, folder, f.read())
    shutil.copy(os.path.join(folder, "DREIERSP.OLD"), os.path.join(folder, "DREIERSP.DAT"))
    play(torvel, folder, REDO_KEYS)


def hundredths(text):
    """"599.90" as 59990, "41" (a final SP value) as 4100."""
    text = text.strip()
    if "." not in text:
        return int(text) * 100
    whole, cents = text.split(".")
    value = abs(int(whole)) * 100 + int(cents)
    return -value if text.startswith("-") else value


def report_of(tab_path):
    """What the turn's NAME.TAB shows: rates and centres of the countries, every player's
    values and places, by pseudonym."""
    with open(tab_path, "rb") as f:
        lines = f.read().decode("cp437").split("\r\n")
    at = lines.index("Geldtabelle:")
    players = at - 6
    rates = lines[players + 2].split("\t")[:-1]
    centres = lines[players + 4].split("\t")[:-1]
    countries = [{"rate": 0 if r == " " else hundredths(r),
                  "centres": int(c) if c not in (" ", "EX !") else 0}
                 for r, c in zip(rates, centres)]
    standings = {}
    for k in range(1, players + 1):
        money = lines[at + k].split("\t")
        sp = lines[2 * players + 7 + k].split("\t")
        standings.setdefault(money[3], {})["money"] = (hundredths(money[4][:-3]), k)
        standings.setdefault(sp[3], {})["sp"] = (hundredths(sp[4][:-3]), k)
    return countries, standings


def latest_folders(archive):
    """The latest folder of every turn, by its key."""
    latest = {}
    for name in sorted(os.listdir(archive)):
        key, _, redo = name.partition(".")
        if redo and not redo.isdigit():
            continue  # a journal's folder, no turn
        number = int(redo) if redo else 1
        if key not in latest or number > latest[key][0]:
            latest[key] = (number, name)
    return {key: name for key, (number, name) in latest.items()}


def check_against_reports(folder, turns):
    failures = []
    latest = latest_folders(os.path.join(folder, "DREIERSP.ARCHIV"))
    if sorted(latest) != [t["key"] for t in turns]:
        return ["history turns %s, archive %s" % ([t["key"] for t in turns], sorted(latest))]
    if latest["1902-2"] != "1902-2.2":
        failures.append("the redo's folder is %s" % latest["1902-2"])
    for turn in turns:
        countries, standings = report_of(os.path.join(
            folder, "DREIERSP.ARCHIV", latest[turn["key"]], "DREIERSP.TAB"))
        got = [{"rate": c["rate"], "centres": c["centres"]} for c in turn["countries"]]
        if got != countries:
            failures.append("%s: countries %s, report %s" % (turn["key"], got, countries))
        for p in turn["players"]:
            want = standings.get(p["label"])
            mine = {"money": (p["money"], p["moneyPlace"]), "sp": (p["sp"], p["spPlace"])}
            if want != mine:
                failures.append("%s, %s: %s, report %s" % (turn["key"], p["label"], mine, want))
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--torvel", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()
    browser = headless_chromium.chromium()
    if browser is None:
        print("chromium is not installed; skipped")
        return headless_chromium.SKIPPED
    os.makedirs(args.output, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="torvel-web-chain-")
    try:
        make_game(os.path.abspath(args.torvel), folder)
        web = os.path.join(folder, "DREIERSP.WEB")
        failures = []
        lint = subprocess.run(["xmllint", "--noout", os.path.join(web, "index.html")],
                              capture_output=True, text=True)
        if lint.returncode != 0:
            failures.append("xmllint --noout: %s" % lint.stderr.strip())
        turns = web_browser_test.history(os.path.join(web, "verlauf.txt"))
        if len(turns) != 4:
            failures.append("%d turns in the history, not 4" % len(turns))
        failures += check_against_reports(folder, turns)
        failures += web_browser_test.check_folder(browser, web, args.output,
                                                  shot_name="web-chain-index.png")
        for failure in failures:
            print("FAIL " + failure)
        print("ok   the web folder of a chain of turns" if not failures else
              "FAIL the web folder of a chain of turns")
        return 1 if failures else 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
