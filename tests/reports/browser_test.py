#!/usr/bin/env python3
"""Opens exchange pages in headless Chromium as a game master publishes them: the page in
web/<game>/, the style sheet and the order images of web/ one level above it. Checks that the
heading, exchange and ranking tables are there, that the style sheet applies (the largest
holders stand out), that every image loads and that nothing fails to load or to parse.

It also reads the texts of the game back from the rendered page (title, meta elements, heading
table, currency headings, pseudonyms) and compares them with the characters that the game master
sees on the console: for a turn of the sample game, played by the program itself with a control
byte in the GM's name and a deadline typed with umlauts, every character must come out right.

usage: browser_test.py [PAGE.HTM ...]
       browser_test.py --pages-from TEST_REPORTS [--torvel TORVEL]
The first form checks the given pages, by default the hand-made tests/reports/data/KLEIN.HTM,
which the unit tests prove to be what the program writes. The second runs the report unit tests
(the program test_reports) and checks every page that they validate against the XHTML DTD;
with --torvel it also plays the sample game's turn and checks its page and its texts.
Exit code 0 when every page passes, 1 when one fails, 77 when Chromium is not installed.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
WEB = os.path.join(SOURCE, "web")
IMAGES = ["blank.gif", "buy.gif", "buy1000.gif", "sell.gif", "sell500.gif"]

# The turn of the sample game: the file name, a deadline typed with an umlaut and an "ß" (UTF-8,
# as a terminal sends it), Enter after the header, no orders from any of the five players.
SAMPLE_KEYS = "BEISPIEL\rGröße\r\r" + "nj" * 5 + "\r"
# The GM's name gets the control byte 1, which the console shows as a smiling face.
SAMPLE_GM = ("Hans Spielleiter".encode("cp437"), b"Hans \x01 Spielleiter")
# What the page must show of the sample game's texts: the characters of the console, written
# out here from the game file (sample/BEISPIEL.DAT) and the keys above.
SAMPLE_TURN = "Frühjahr 1901"
SAMPLE_TITLE = "Börsenpartie Beispiel: Börsenzüge " + SAMPLE_TURN
SAMPLE_PLAYERS = ["Jörg Müller", "Bärbel", "Großer Khan", "Kühne Kapitänin", "Zaubersäbel"]
SAMPLE_TEXTS = {
    "title": SAMPLE_TITLE,
    "author": "Hans \u263a Spielleiter",
    "description": "Auswertung der Torvel-Partie " + SAMPLE_TITLE,
    "Partie": "Börsenpartie Beispiel",
    "GM": "GM: Hans \u263a Spielleiter",
    "Spiel": "Diplomacy mit Börse",
    "Zug": SAMPLE_TURN,
    "ZAT": "ZAT: Größe",
    "headings": ["Pseudonym", "Kujambel", "Pfund", "Franc", "Mark", "Lira", "Krone", "Rubel",
                 "Piaster", "\u00a0"],
    "players": SAMPLE_PLAYERS,
    # The ranking tables hold the same names, in the order of the standings.
    "moneyNames": sorted(SAMPLE_PLAYERS),
    "spNames": sorted(SAMPLE_PLAYERS),
}

# Loads the page twice, as HTML (how a browser opens NAME.HTM) and as XHTML (a strict XML
# parse), and writes what it finds into its own DOM, which Chromium's --dump-dom prints.
CHECK_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>check</title></head><body>
<iframe id="html" src="%(page)s" width="1200" height="900"></iframe>
<iframe id="xhtml" src="%(xpage)s" width="1200" height="900"></iframe>
<pre id="result">pending</pre>
<script>
function colourAt(img) {
  const canvas = document.createElement("canvas");
  canvas.width = img.naturalWidth;
  canvas.height = img.naturalHeight;
  const context = canvas.getContext("2d");
  context.drawImage(img, 0, 0);
  const d = context.getImageData(Math.floor(canvas.width / 2), Math.floor(canvas.height / 2), 1, 1).data;
  return [d[0], d[1], d[2], d[3]];
}
function inspect(doc) {
  const r = {};
  r.parseErrors = doc.getElementsByTagName("parsererror").length;
  r.tables = Array.from(doc.querySelectorAll("table")).map(t => t.className);
  r.rows = Array.from(doc.querySelectorAll("table")).map(t => t.rows.length);
  r.images = Array.from(doc.images).map(i => ({
    src: i.getAttribute("src"), complete: i.complete, width: i.naturalWidth,
    height: i.naturalHeight, colour: i.complete && i.naturalWidth > 0 ? colourAt(i) : null}));
  r.styleSheets = Array.from(doc.styleSheets).map(s => {
    try { return s.cssRules.length; } catch (e) { return -1; } });
  const view = doc.defaultView;
  const mark = doc.querySelector("table.Boerse tr:not(.headline) th");
  const plain = doc.querySelector("table.Boerse tr:not(.headline) td:not(.Name)");
  r.markBackground = mark ? view.getComputedStyle(mark).backgroundColor : null;
  r.plainBackground = plain ? view.getComputedStyle(plain).backgroundColor : null;
  r.title = doc.title;
  const text = selector => Array.from(doc.querySelectorAll(selector)).map(e => e.textContent);
  const attribute = name => {
    const meta = doc.querySelector('meta[name="' + name + '"]');
    return meta ? meta.getAttribute("content") : null;
  };
  const tables = doc.querySelectorAll("table.Hochrechnung");
  r.texts = {
    title: text("title")[0], author: attribute("Author"), description: attribute("Description"),
    headings: text("table.Boerse tr.headline th"), players: text("table.Boerse td.Name"),
    moneyNames: tables.length > 0 ? Array.from(tables[0].querySelectorAll("td.Name"), e => e.textContent) : [],
    spNames: tables.length > 1 ? Array.from(tables[1].querySelectorAll("td.Name"), e => e.textContent) : []};
  for (const id of ["Partie", "GM", "Spiel", "Zug", "ZAT"]) {
    const cell = doc.getElementById(id);
    r.texts[id] = cell ? cell.textContent : null;
  }
  return r;
}
window.addEventListener("load", () => {
  const out = {};
  for (const id of ["html", "xhtml"]) {
    try { out[id] = inspect(document.getElementById(id).contentDocument); }
    catch (e) { out[id] = {error: String(e)}; }
  }
  // Plain ASCII, so that no character depends on how the DOM dump is encoded.
  document.getElementById("result").textContent = JSON.stringify(out).replace(
      /[\\u007f-\\uffff]/g, c => "\\\\u" + c.charCodeAt(0).toString(16).padStart(4, "0"));
});
</script>
</body></html>
"""


def chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def check_page(browser, page, work, expected_texts=None):
    failures = []
    with open(page, "rb") as f:
        expected_images = f.read().count(b"<img ")
    game_dir = os.path.join(work, "web", "spiel")
    os.makedirs(game_dir)
    for name in ["boerse.css"] + IMAGES:
        shutil.copy(os.path.join(WEB, name), os.path.join(work, "web", name))
    base = os.path.basename(page)
    shutil.copy(page, os.path.join(game_dir, base))
    xbase = os.path.splitext(base)[0] + ".xhtml"
    shutil.copy(page, os.path.join(game_dir, xbase))
    check = os.path.join(game_dir, "check.html")
    with open(check, "w", encoding="utf-8") as f:
        f.write(CHECK_PAGE % {"page": base, "xpage": xbase})

    command = [browser, "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + os.path.join(work, "profile"),
               "--allow-file-access-from-files", "--enable-logging=stderr", "--v=0",
               "--run-all-compositor-stages-before-draw", "--virtual-time-budget=5000",
               "--dump-dom", "file://" + check]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    run = subprocess.run(command, capture_output=True, text=True, timeout=120)
    match = re.search(r'<pre id="result">(.*?)</pre>', run.stdout, re.S)
    if not match or match.group(1) in ("", "pending"):
        return ["no result from Chromium (exit %d): %s" % (run.returncode, run.stderr[-2000:])]
    text = match.group(1).replace("&quot;", '"').replace("&lt;", "<").replace("&gt;", ">")
    results = json.loads(text.replace("&amp;", "&"))
    if os.environ.get("TORVEL_BROWSER_VERBOSE"):
        print(json.dumps(results, indent=1))
        print(run.stderr)

    # Neither the pages nor the check page write to the console: any message is an error
    # (a script error, a blocked access). Failed loads show in the image and style checks.
    for line in run.stderr.splitlines():
        if ":CONSOLE" in line:
            failures.append("console: " + line.strip())

    for mode, r in results.items():
        where = "%s (%s)" % (base, mode)
        if "error" in r:
            failures.append("%s: cannot be inspected: %s" % (where, r["error"]))
            continue
        if r["parseErrors"]:
            failures.append("%s: the page does not parse" % where)
        tables = r["tables"]
        if tables[:2] != ["AuswertKopf", "Boerse"] or tables[2:] != ["Hochrechnung"] * 2:
            failures.append("%s: tables %s" % (where, tables))
        if r["rows"][:1] != [2]:
            failures.append("%s: heading table rows %s" % (where, r["rows"]))
        if not r["styleSheets"] or r["styleSheets"][0] <= 0:
            failures.append("%s: style sheet not loaded: %s" % (where, r["styleSheets"]))
        if r["markBackground"] is not None and r["markBackground"] == r["plainBackground"]:
            failures.append("%s: the largest holdings do not stand out" % where)
        if len(r["images"]) != expected_images:
            failures.append("%s: %d images of %d" % (where, len(r["images"]), expected_images))
        for image in r["images"]:
            if not image["complete"] or image["width"] <= 0:
                failures.append("%s: image %s did not load" % (where, image["src"]))
            elif image["src"] != "../blank.gif" and image["colour"][3] != 255:
                failures.append("%s: image %s is not a solid bar: %s"
                                % (where, image["src"], image["colour"]))
        if expected_texts:
            texts = dict(r["texts"])
            texts["moneyNames"] = sorted(texts["moneyNames"])
            texts["spNames"] = sorted(texts["spNames"])
            for key, want in expected_texts.items():
                if texts.get(key) != want:
                    failures.append("%s: %s reads %s, not %s"
                                    % (where, key, ascii(texts.get(key)), ascii(want)))
    return failures


def pages_from(test_program, into):
    """Runs the report unit tests and returns the pages that they validated."""
    env = dict(os.environ, TORVEL_PAGE_DIR=into)
    run = subprocess.run([test_program], env=env, capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        print(run.stdout[-4000:])
        raise SystemExit("FAIL the report unit tests failed")
    pages = sorted(os.path.join(into, name) for name in os.listdir(into))
    if not pages:
        raise SystemExit("FAIL the report unit tests validated no page (is xmllint missing?)")
    return pages


def sample_page(torvel, into):
    """Plays the sample game's turn with the program in `into` and returns its page."""
    with open(os.path.join(SOURCE, "sample", "BEISPIEL.DAT"), "rb") as f:
        game = f.read()
    if game.count(SAMPLE_GM[0]) != 1:
        raise SystemExit("FAIL the sample game has no GM %r" % SAMPLE_GM[0])
    with open(os.path.join(into, "BEISPIEL.DAT"), "wb") as f:
        f.write(game.replace(*SAMPLE_GM))
    run = subprocess.run([os.path.abspath(torvel)], cwd=into, input=SAMPLE_KEYS.encode("utf-8"),
                         capture_output=True, timeout=60)
    if run.returncode != 0:
        raise SystemExit("FAIL the sample turn ended with %d: %s"
                         % (run.returncode, run.stderr.decode("utf-8", "replace")))
    return os.path.join(into, "BEISPIEL.HTM")


def main():
    browser = chromium()
    if browser is None:
        print("chromium is not installed; skipped")
        return 77
    collected = None
    args = sys.argv[1:]
    if args[:1] == ["--pages-from"] and len(args) in (2, 4):
        collected = tempfile.mkdtemp(prefix="torvel-pages-")
        pages = [(page, None) for page in pages_from(args[1], collected)]
        if len(args) == 4:
            if args[2] != "--torvel":
                raise SystemExit(__doc__)
            played = os.path.join(collected, "sample")
            os.makedirs(played)
            pages.append((sample_page(args[3], played), SAMPLE_TEXTS))
    else:
        pages = [(page, None) for page in args or [os.path.join(HERE, "data", "KLEIN.HTM")]]
    try:
        return check_pages(browser, pages)
    finally:
        if collected:
            shutil.rmtree(collected, ignore_errors=True)


def check_pages(browser, pages):
    failed = 0
    for page, expected_texts in pages:
        work = tempfile.mkdtemp(prefix="torvel-browser-")
        try:
            failures = check_page(browser, os.path.abspath(page), work, expected_texts)
        finally:
            shutil.rmtree(work, ignore_errors=True)
        for failure in failures:
            print("FAIL " + failure)
        print(("ok   " if not failures else "FAIL ") + page)
        failed += 1 if failures else 0
    print("%d passed, %d failed" % (len(pages) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
