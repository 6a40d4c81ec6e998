#!/usr/bin/env python3
"""Reads the mails of a turn as a mail program would, with Python's email package, and opens
their attachment in headless Chromium from a folder of its own.

The mails come from the mail unit tests (test_mail_out, run with TORVEL_MAIL_DIR set): the turn
of a synthetic game whose pseudonyms hold umlauts, quotation marks, angle brackets, a tab and a
control byte. For every .eml: the headers decoded, the structure (multipart/mixed holding
multipart/alternative of text/plain and text/html, and the page attached), the plain part's
report equal to NAME.AUS read from code page 437 as the console shows it, the form after it, the
html part's <pre> text equal to the plain text, and the attachment equal to NAME.HTM once its
style sheet and images are put back as links, with nothing in it that points out of the file.
Auswertung.txt must be NAME.AUS in UTF-8. The attachment must show its images and styles in
Chromium with no other file beside it; a screenshot is kept in the output folder.

usage: mail_check.py --mails-from TEST_MAIL_OUT --output DIR
Exit code 0 when everything holds, 1 when something fails; the Chromium check is skipped (and
the exit code is 77 when nothing else failed) when Chromium is not installed.
"""

import argparse
import base64
import email
import email.policy
import email.utils
import html.parser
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

WHEN = 1700000000
SUBJECT = "B\u00f6rse & <Co> \"1\": Auswertung Herbst 1902"
PAGE_URL = "https://example.org/synth/zuege/1902-2.htm"
ATTACHMENT = "SYNTH-1902-2.htm"
WEB = os.path.join(SOURCE, "web")
IMAGES = ["blank.gif", "buy.gif", "buy1000.gif", "sell.gif", "sell500.gif"]
LINK = '<link rel="Stylesheet"        type="text/css" href="../boerse.css" />'

# Which players the address book names by pseudonym (their mails carry it as the name shown),
# and what it names the others.
SHOWN_NAMES = {"01-Joerg-Mueller.eml": "J\u00f6rg M\u00fcller", "02-A-B.eml": "A\"<B>\u263a",
               "03-Tab-here.eml": "Tab Here", "04-Zo-Aerger.eml": ""}


class PreText(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.inside = False
        self.text = []
        self.count = 0

    def handle_starttag(self, tag, attrs):
        if tag == "pre":
            self.inside = True
            self.count += 1

    def handle_endtag(self, tag):
        if tag == "pre":
            self.inside = False

    def handle_data(self, data):
        if self.inside:
            self.text.append(data)


def report_text(aus):
    lines = aus.split(b"\r\n")
    assert lines[-1] == b"", "NAME.AUS does not end with CR LF"
    return "".join(headless_chromium.console_text(line) + "\n" for line in lines[:-1])


def restored(page):
    """The attachment with its style sheet and images put back as the links of NAME.HTM."""
    with open(os.path.join(WEB, "boerse.css"), "rb") as f:
        css = f.read().decode("ascii")
    style = '<style type="text/css">/*<![CDATA[*/' + css + "/*]]>*/</style>"
    if page.count(style) != 1:
        return None
    page = page.replace(style, LINK)
    for name in IMAGES:
        with open(os.path.join(WEB, name), "rb") as f:
            uri = "data:image/gif;base64," + base64.b64encode(f.read()).decode("ascii")
        page = page.replace('src="' + uri + '"', 'src="../' + name + '"')
    return page


# What the synthetic turn's mails must say; a check of another turn's mails gives its own.
SYNTHETIC = {"subject": SUBJECT, "page_url": PAGE_URL, "attachment": ATTACHMENT,
             "shown_names": SHOWN_NAMES, "sender": "Hans Spielleiter", "when": (WHEN, WHEN)}


def check_mail(path, address, pseudonym, form, aus, htm, expect=None):
    expect = expect or SYNTHETIC
    failures = []
    name = os.path.basename(path)
    with open(path, "rb") as f:
        raw = f.read()
    if re.search(rb"(?<!\r)\n", raw):
        failures.append("%s: a line ends without CR" % name)
    message = email.message_from_bytes(raw, policy=email.policy.default)
    if message["X-Unsent"] != "1":
        failures.append("%s: X-Unsent is %r" % (name, message["X-Unsent"]))
    if str(message["Subject"]) != expect["subject"]:
        failures.append("%s: subject %r" % (name, str(message["Subject"])))
    sender = message["From"].addresses
    recipients = message["To"].addresses
    if len(sender) != 1 or sender[0].display_name != expect["sender"]:
        failures.append("%s: From %s" % (name, message["From"]))
    domain = sender[0].addr_spec.split("@")[1] if sender else "?"
    if not message["Message-ID"].endswith("@" + domain + ">"):
        failures.append("%s: Message-ID %s not in %s" % (name, message["Message-ID"], domain))
    if len(recipients) != 1 or recipients[0].addr_spec != address or \
            recipients[0].display_name != expect["shown_names"].get(name):
        failures.append("%s: To %r" % (name, str(message["To"])))
    date = email.utils.parsedate_to_datetime(message["Date"]).timestamp()
    if not expect["when"][0] <= date <= expect["when"][1]:
        failures.append("%s: Date %s" % (name, message["Date"]))

    if message.get_content_type() != "multipart/mixed":
        return failures + ["%s: %s, not multipart/mixed" % (name, message.get_content_type())]
    parts = list(message.iter_parts())
    if len(parts) != 2 or parts[0].get_content_type() != "multipart/alternative":
        return failures + ["%s: parts %s" % (name, [p.get_content_type() for p in parts])]
    texts = list(parts[0].iter_parts())
    if [p.get_content_type() for p in texts] != ["text/plain", "text/html"]:
        return failures + ["%s: alternatives %s" % (name, [p.get_content_type() for p in texts])]
    plain_part, html_part = texts
    for part in texts:
        if part.get_content_charset() != "utf-8" or part["Content-Transfer-Encoding"] != \
                "quoted-printable" or part.get_param("format") is not None:
            failures.append("%s: %s is %s" % (name, part.get_content_type(),
                                               part["Content-Type"]))
    plain = plain_part.get_content().replace("\r\n", "\n")
    report = report_text(aus)
    tail = report + "\n" + form.replace("\r\n", "\n")
    if not plain.endswith(tail):
        failures.append("%s: the plain text does not end with the report and the form" % name)
    else:
        greeting = plain[:len(plain) - len(tail)]
        if not greeting.startswith("Hallo " + pseudonym + ",\n\n") or \
                expect["page_url"] + "\n" not in greeting or not greeting.endswith("\n\n"):
            failures.append("%s: greeting %r" % (name, greeting))
    pre = PreText()
    pre.feed(html_part.get_content())
    if pre.count != 1 or "".join(pre.text).replace("\r\n", "\n") != plain:
        failures.append("%s: the html part's <pre> is not the plain text" % name)

    attachment = parts[1]
    if attachment.get_content_type() != "text/html" or not attachment.is_attachment() or \
            attachment.get_filename() != expect["attachment"] or \
            attachment["Content-Transfer-Encoding"] != "base64":
        failures.append("%s: attachment %s %s" % (name, attachment["Content-Type"],
                                                  attachment["Content-Disposition"]))
    page = attachment.get_content()
    if restored(page) != htm.decode("ascii"):
        failures.append("%s: the attachment is not NAME.HTM made whole" % name)
    outside = re.findall(r'(?:src|href)="(?!data:)[^"]*"', page) + re.findall(r"\.\./", page)
    if outside:
        failures.append("%s: the attachment points out of itself: %s" % (name, outside[:3]))
    return failures


CHECK_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>check</title></head><body>
<iframe id="page" src="%(page)s" width="1100" height="900"></iframe>
<pre id="result">pending</pre>
<script>
window.addEventListener("load", () => {
  const r = {};
  try {
    const doc = document.getElementById("page").contentDocument;
    const view = doc.defaultView;
    r.images = Array.from(doc.images).map(i => ({complete: i.complete, width: i.naturalWidth}));
    r.sheets = Array.from(doc.styleSheets).map(s => s.cssRules.length);
    const mark = doc.querySelector("table.Boerse tr:not(.headline) th");
    const plain = doc.querySelector("table.Boerse tr:not(.headline) td:not(.Name)");
    r.mark = view.getComputedStyle(mark).backgroundColor;
    r.plain = view.getComputedStyle(plain).backgroundColor;
    r.loaded = view.performance.getEntriesByType("resource").map(e => e.name);
  } catch (e) { r.error = String(e); }
  document.getElementById("result").textContent = JSON.stringify(r).replace(
      /[\\u007f-\\uffff]/g, c => "\\\\u" + c.charCodeAt(0).toString(16).padStart(4, "0"));
});
</script></body></html>
"""


def attachment_of(path):
    """The bytes of the page attached to the mail in `path`."""
    with open(path, "rb") as f:
        message = email.message_from_bytes(f.read(), policy=email.policy.default)
    return list(message.iter_parts())[1].get_content().encode("ascii")


def finish(failures, mails, attachment, output, shot_name="mail-attachment.png"):
    """The last attachment opened in headless Chromium (when there is one), every failure
    printed; gives the test's exit code."""
    browser = headless_chromium.chromium()
    if browser is None:
        print("chromium is not installed; the attachment was not opened")
    elif attachment is not None:
        failures += check_in_browser(browser, attachment, output, shot_name)
    for failure in failures:
        print("FAIL " + failure)
    print("%d mails checked, %d failures" % (len(mails), len(failures)))
    if failures:
        return 1
    return headless_chromium.SKIPPED if browser is None else 0


def check_in_browser(browser, page_bytes, output, shot_name="mail-attachment.png"):
    work = tempfile.mkdtemp(prefix="torvel-mail-browser-")
    try:
        # The attachment alone in a folder of its own, as a mail program saves it.
        folder = os.path.join(work, "anhang")
        os.makedirs(folder)
        page = os.path.join(folder, ATTACHMENT)
        with open(page, "wb") as f:
            f.write(page_bytes)
        check = os.path.join(folder, "check.html")
        with open(check, "w", encoding="utf-8") as f:
            f.write(CHECK_PAGE % {"page": ATTACHMENT})
        result, console = headless_chromium.dom_result(browser, check, work)
        if result is None:
            return ["no result from Chromium: %s" % console]
        failures = ["console: %s" % line for line in console]
        if "error" in result:
            return failures + ["the attachment cannot be inspected: %s" % result["error"]]
        if not result["images"] or not all(i["complete"] and i["width"] > 0
                                            for i in result["images"]):
            failures.append("images that do not show: %s" % result["images"][:5])
        if not result["sheets"] or result["sheets"][0] <= 0:
            failures.append("no style sheet: %s" % result["sheets"])
        if result["mark"] == result["plain"]:
            failures.append("the style sheet does not apply: the largest holdings look plain")
        if result["loaded"]:
            failures.append("the attachment loaded files: %s" % result["loaded"])
        shot = os.path.join(output, shot_name)
        os.remove(check)
        if not headless_chromium.screenshot(browser, page, work, shot):
            failures.append("no screenshot in %s" % shot)
        return failures
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mails-from", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="torvel-mails-")
    try:
        env = dict(os.environ, TORVEL_MAIL_DIR=work)
        run = subprocess.run([args.mails_from, "--gtest_filter=TurnMail.IsTheMessage*"], env=env,
                             capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            print(run.stdout[-3000:])
            print("FAIL the mail unit test failed")
            return 1
        with open(os.path.join(work, "SYNTH.AUS"), "rb") as f:
            aus = f.read()
        with open(os.path.join(work, "SYNTH.HTM"), "rb") as f:
            htm = f.read()
        with open(os.path.join(work, "mails.txt"), encoding="utf-8") as f:
            mails = [line.rstrip("\n").split("\t") for line in f]
        failures = []
        if len(mails) != 4:
            failures.append("%d mails, not 4" % len(mails))
        post = os.path.join(work, "SYNTH.POST")
        with open(os.path.join(post, "Auswertung.txt"), "rb") as f:
            if f.read() != report_text(aus).replace("\n", "\r\n").encode("utf-8"):
                failures.append("Auswertung.txt is not NAME.AUS in UTF-8")
        attachment = None
        for file, address, pseudonym in mails:
            with open(os.path.join(work, file + ".form"), encoding="utf-8") as f:
                form = f.read()
            failures += check_mail(os.path.join(post, file), address, pseudonym, form, aus, htm)
            attachment = attachment_of(os.path.join(post, file))
        return finish(failures, mails, attachment, args.output)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
