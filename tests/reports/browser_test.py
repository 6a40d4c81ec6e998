#!/usr/bin/env python3
"""Opens exchange pages in headless Chromium as a game master publishes them: the page in
web/<game>/, the style sheet and the order images of web/ one level above it. Checks that the
heading, exchange and ranking tables are there, that the style sheet applies (the largest
holders stand out), that every image loads and that nothing fails to load or to parse.

usage: browser_test.py [PAGE.HTM ...]
       browser_test.py --pages-from TEST_REPORTS
The first form checks the given pages, by default the hand-made tests/reports/data/KLEIN.HTM,
which the unit tests prove to be what the program writes. The second runs the report unit tests
(the program test_reports) and checks every page that they validate against the XHTML DTD.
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
  return r;
}
window.addEventListener("load", () => {
  const out = {};
  for (const id of ["html", "xhtml"]) {
    try { out[id] = inspect(document.getElementById(id).contentDocument); }
    catch (e) { out[id] = {error: String(e)}; }
  }
  document.getElementById("result").textContent = JSON.stringify(out);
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


def check_page(browser, page, work):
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


def main():
    browser = chromium()
    if browser is None:
        print("chromium is not installed; skipped")
        return 77
    collected = None
    if sys.argv[1:2] == ["--pages-from"] and len(sys.argv) == 3:
        collected = tempfile.mkdtemp(prefix="torvel-pages-")
        pages = pages_from(sys.argv[2], collected)
    else:
        pages = sys.argv[1:] or [os.path.join(HERE, "data", "KLEIN.HTM")]
    try:
        return check_pages(browser, pages)
    finally:
        if collected:
            shutil.rmtree(collected, ignore_errors=True)


def check_pages(browser, pages):
    failed = 0
    for page in pages:
        work = tempfile.mkdtemp(prefix="torvel-browser-")
        try:
            failures = check_page(browser, os.path.abspath(page), work)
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
