#!/usr/bin/env python3
"""Opens the web folder of a synthetic game in headless Chromium, as the players would see it on
the server: index.html with its charts, and every turn page it links to.

The folder comes from the web unit tests (test_web, run with TORVEL_WEB_DIR set); its history
verlauf.txt holds the numbers that the page was made from. Read from the DOM: each chart has one
line per country or player with one point per turn that has a value (a country without centres
has none), each point stands where the value axis puts that turn's value, the legend and the
table name the same lines, and the table's numbers are the history's. Every link of the page
leads to the turn's page, which loads its style sheet and images from the folder. A screenshot
of index.html is kept in the output folder.

usage: web_browser_test.py --folder-from TEST_WEB --output DIR
Exit code 0 when everything holds, 1 when something fails, 77 when Chromium is not installed.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
import headless_chromium  # noqa: E402

CHECK_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>check</title></head><body>
<iframe id="index" src="index.html" width="1100" height="900"></iframe>
<pre id="result">pending</pre>
<script>
function chart(svg) {
  const number = e => parseFloat(e.getAttribute("y"));
  const series = Array.from(svg.querySelectorAll("g.reihe")).map(g => {
    const points = [];
    for (const line of g.querySelectorAll("polyline")) {
      for (let i = 0; i < line.points.numberOfItems; ++i) {
        const p = line.points.getItem(i);
        points.push([p.x, p.y]);
      }
    }
    for (const c of g.querySelectorAll("circle")) points.push([c.cx.baseVal.value, c.cy.baseVal.value]);
    return {label: g.querySelector("title").textContent, points: points};
  });
  const box = svg.getBoundingClientRect();
  return {
    id: svg.id, width: box.width, height: box.height, series: series,
    ticks: Array.from(svg.querySelectorAll("g.werte text"), t => [t.textContent, number(t)]),
    turns: Array.from(svg.querySelectorAll("g.zuege line"), l => l.x1.baseVal.value),
    legend: Array.from(svg.querySelectorAll("g.legende text"), t => t.textContent)};
}
function table(t) {
  return {id: t.id, rows: Array.from(t.rows, row => Array.from(row.cells, c => c.textContent))};
}
function page(doc) {
  const zug = doc.getElementById("Zug");
  return {
    sheets: Array.from(doc.styleSheets, s => { try { return s.cssRules.length; } catch (e) { return -1; } }),
    images: Array.from(doc.images, i => i.complete && i.naturalWidth > 0),
    turn: zug ? zug.textContent : null};
}
function frame(src) {
  return new Promise(done => {
    const f = document.createElement("iframe");
    f.width = 1000;
    f.height = 600;
    f.onload = () => done(f);
    f.src = src;
    document.body.appendChild(f);
  });
}
window.addEventListener("load", async () => {
  const r = {};
  try {
    const doc = document.getElementById("index").contentDocument;
    r.index = page(doc);
    r.parseErrors = doc.getElementsByTagName("parsererror").length;
    r.charts = Array.from(doc.querySelectorAll("svg.Diagramm"), chart);
    r.tables = Array.from(doc.querySelectorAll("table.Verlauf"), table);
    r.links = Array.from(doc.querySelectorAll("a[href]"), a => [a.getAttribute("href"), a.textContent]);
    r.pages = [];
    for (const [href] of r.links) r.pages.push(page((await frame(href)).contentDocument));
  } catch (e) { r.error = String(e); }
  document.getElementById("result").textContent = JSON.stringify(r).replace(
      /[\\u007f-\\uffff]/g, c => "\\\\u" + c.charCodeAt(0).toString(16).padStart(4, "0"));
});
</script></body></html>
"""


def text_of(field):
    """A text of verlauf.txt as the console shows it."""
    data = re.sub(rb"\\x([0-9A-F]{2})", lambda m: bytes([int(m.group(1), 16)]),
                  field.encode("ascii"))
    return headless_chromium.console_text(data)


def history(path):
    """The turns of verlauf.txt: names and numbers, as the format describes them."""
    with open(path, encoding="ascii", newline="") as f:
        lines = f.read().split("\r\n")
    assert lines[0] == "torvel-Verlauf 1" and lines[-1] == "", "not a history"
    turns = []
    for line in lines[1:-1]:
        fields = line.split("\t")
        assert fields[-1] == "", "a line without its last tab"
        turn = {"key": "%04d-%s" % (int(fields[0]), fields[1]),
                "name": text_of(fields[2]) + " " + fields[0], "over": fields[3] == "1"}
        at = 7
        turn["countries"] = []
        for _ in range(int(fields[at])):
            name, currency, centres, rate = fields[at + 1:at + 5]
            turn["countries"].append({"label": text_of(name) + " (" + text_of(currency) + ")",
                                      "centres": int(centres), "rate": int(rate)})
            at += 4
        at += 1
        turn["players"] = []
        for _ in range(int(fields[at])):
            name, money, sp, money_place, sp_place = fields[at + 1:at + 6]
            turn["players"].append({"label": text_of(name), "money": int(money), "sp": int(sp),
                                    "moneyPlace": int(money_place), "spPlace": int(sp_place)})
            at += 5
        turns.append(turn)
    return turns


def hundredths(v):
    return ("-" if v < 0 else "") + "%d.%02d" % (abs(v) // 100, abs(v) % 100)


# Each chart: the records it draws, and for a record of a turn its value and table text, or none.
CHARTS = {
    "kurse": ("countries", lambda t, c: (c["rate"], hundredths(c["rate"]))
              if c["centres"] != 0 else None),
    "sp-werte": ("players", lambda t, p: (p["sp"], str(p["sp"] // 100) if t["over"]
                                          else hundredths(p["sp"]))),
    "sp-plaetze": ("players", lambda t, p: (p["spPlace"], "%d." % p["spPlace"])),
    "geldwerte": ("players", lambda t, p: (p["money"], hundredths(p["money"]))),
    "geld-plaetze": ("players", lambda t, p: (p["moneyPlace"], "%d." % p["moneyPlace"])),
}


def tick_value(text):
    return int(text.replace(".", "")) if "." in text else int(text)


def check_chart(chart, table, turns):
    failures = []
    name = chart["id"]
    kind, value_of = CHARTS[name.replace("-bild", "")]
    count = max(len(t[kind]) for t in turns)
    labels = [next(t[kind][i]["label"] for t in reversed(turns) if i < len(t[kind]))
              for i in range(count)]
    if [s["label"] for s in chart["series"]] != labels or chart["legend"] != labels:
        failures.append("%s: lines %s, legend %s, not %s" % (name, [s["label"] for s in
                        chart["series"]], chart["legend"], labels))
        return failures
    if chart["width"] < 100 or chart["height"] < 100:
        failures.append("%s: drawn %sx%s" % (name, chart["width"], chart["height"]))
    if len(chart["turns"]) != len(turns):
        failures.append("%s: %d turns on the axis, not %d" % (name, len(chart["turns"]),
                                                             len(turns)))
        return failures
    # The value axis from its labels: a label stands 4 pixels below its line.
    ticks = [(tick_value(text), y - 4) for text, y in chart["ticks"]]
    (v0, y0), (v1, y1) = ticks[0], ticks[-1]
    for i, series in enumerate(chart["series"]):
        want = {}
        for k, turn in enumerate(turns):
            found = value_of(turn, turn[kind][i]) if i < len(turn[kind]) else None
            if found is not None:
                want[k] = found[0]
        got = {}
        for x, y in series["points"]:
            k = min(range(len(turns)), key=lambda j: abs(chart["turns"][j] - x))
            if abs(chart["turns"][k] - x) > 0.01 or k in got:
                failures.append("%s, %s: a point at x %s" % (name, series["label"], x))
            got[k] = y
        if sorted(got) != sorted(want):
            failures.append("%s, %s: points at turns %s, not %s" % (name, series["label"],
                                                                   sorted(got), sorted(want)))
            continue
        for k, v in want.items():
            y = y0 + (v - v0) * (y1 - y0) / (v1 - v0)
            if abs(got[k] - y) > 0.15:
                failures.append("%s, %s, %s: the point stands at %s, the value %s at %s"
                                % (name, series["label"], turns[k]["key"], got[k], v, y))
    rows = table["rows"]
    if rows[0] != ["Zug"] + labels:
        failures.append("%s: table heads %s" % (name, rows[0]))
    for k, turn in enumerate(turns):
        want = [turn["name"]]
        for i in range(count):
            found = value_of(turn, turn[kind][i]) if i < len(turn[kind]) else None
            want.append(found[1] if found else "\u00a0")
        if rows[k + 1] != want:
            failures.append("%s: table row %s, not %s" % (name, rows[k + 1], want))
    return failures


def check_folder(browser, folder, output, shot_name="web-index.png"):
    turns = history(os.path.join(folder, "verlauf.txt"))
    work = tempfile.mkdtemp(prefix="torvel-web-browser-")
    try:
        name = os.path.basename(folder.rstrip("/"))
        site = os.path.join(work, name if name.endswith(".WEB") else "SYNTH.WEB")
        shutil.copytree(folder, site)
        check = os.path.join(site, "check.html")
        with open(check, "w", encoding="utf-8") as f:
            f.write(CHECK_PAGE)
        result, console = headless_chromium.dom_result(browser, check, work)
        if result is None:
            return ["no result from Chromium: %s" % console]
        failures = ["console: %s" % line for line in console]
        if "error" in result:
            return failures + ["index.html cannot be inspected: %s" % result["error"]]
        if result["parseErrors"]:
            failures.append("index.html does not parse")
        index = result["index"]
        if len(index["sheets"]) != 2 or min(index["sheets"]) <= 0 or not all(index["images"]):
            failures.append("index.html: style sheets %s, images %s" % (index["sheets"],
                                                                         index["images"]))
        charts = result["charts"]
        tables = {t["id"]: t for t in result["tables"]}
        if [c["id"] for c in charts] != [name + "-bild" for name in CHARTS]:
            failures.append("charts %s" % [c["id"] for c in charts])
        for chart in charts:
            failures += check_chart(chart, tables[chart["id"].replace("-bild", "-tabelle")], turns)
        links = [[os.path.join("zuege", t["key"] + ".htm"), t["name"]] for t in turns]
        if result["links"] != links:
            failures.append("links %s, not %s" % (result["links"], links))
        for (href, name), page in zip(result["links"], result["pages"]):
            if not page["sheets"] or page["sheets"][0] <= 0 or not page["images"] or \
                    not all(page["images"]) or page["turn"] != name:
                failures.append("%s: style sheet %s, images %s, turn %s" % (
                    href, page["sheets"], page["images"][:3], page["turn"]))
        os.remove(check)
        shot = os.path.join(output, shot_name)
        if not headless_chromium.screenshot(browser, os.path.join(site, "index.html"), work, shot,
                                            height=3200):
            failures.append("no screenshot in %s" % shot)
        return failures
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder-from", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()
    browser = headless_chromium.chromium()
    if browser is None:
        print("chromium is not installed; skipped")
        return headless_chromium.SKIPPED
    folder = tempfile.mkdtemp(prefix="torvel-web-folder-")
    try:
        env = dict(os.environ, TORVEL_WEB_DIR=folder)
        run = subprocess.run([args.folder_from, "--gtest_filter=IndexPage.IsWellFormed*"],
                             env=env, capture_output=True, text=True, timeout=120)
        if run.returncode != 0 or not os.path.exists(os.path.join(folder, "index.html")):
            print(run.stdout[-3000:])
            print("FAIL the web unit test made no folder")
            return 1
        failures = check_folder(browser, folder, args.output)
        for failure in failures:
            print("FAIL " + failure)
        print("ok   the web folder" if not failures else "FAIL the web folder")
        return 1 if failures else 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
