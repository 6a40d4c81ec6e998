#!/usr/bin/env python3
"""The mails of a real turn, as the built program writes them into NAME.POST/, read back with
Python's email package and their attachment opened in headless Chromium.

A copy of the sample game whose second player is called A"<B> and a control byte, with an
address book that also tries to smuggle a header in through a name: torvel --formulare makes
the forms' folder, a spring turn from a key script fills it. Every .eml must hold its headers
decoded as written, the report equal to NAME.AUS read from code page 437, the next turn's form,
the same text in the html part's <pre>, and the page attached whole (tests/mail_out/mail_check.py
says how each is checked); no mail may carry a header that the address book did not ask for.
The screenshot of the attachment stays in test-output/ beside the program.
"""

import email
import email.policy
import os
import shutil
import subprocess
import sys
import tempfile
import time

SOURCE = os.environ["TORVEL_SOURCE_DIR"]
TORVEL = os.environ["TORVEL_BINARY"]
sys.path.insert(0, os.path.join(SOURCE, "tests", "mail_out"))
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
import mail_check  # noqa: E402

KEYS = b"BEISPIEL\r1.3.2027\r\rj200\r150\r-50\r0\r100\r50\r-20\rjnjnjnjnj\r"
ODD = "A\"<B>\x01"
ADDRESSES = ("Von: Hans Spielleiter <gm@example.org>\n"
             "Web: https://example.org/beispiel\n"
             "J\u00f6rg M\u00fcller <joerg@example.org>\n"
             "2: \"Odd \\\" <x>\" <odd@example.org>\n"
             "3: \"Khan\rBcc: victim@example.org\" <khan@example.org>\n")
# The mails, their address and the name they show.
MAILS = {"01-Joerg-Mueller.eml": ("joerg@example.org", "J\u00f6rg M\u00fcller"),
         "02-A-B.eml": ("odd@example.org", "Odd \" <x>"),
         "03-Grosser-Khan.eml": ("khan@example.org", "Khan Bcc: victim@example.org")}
PSEUDONYMS = {"01-Joerg-Mueller.eml": "J\u00f6rg M\u00fcller", "02-A-B.eml": "A\"<B>\u263a",
              "03-Grosser-Khan.eml": "Gro\u00dfer Khan"}


def make_game(folder):
    with open(os.path.join(SOURCE, "sample", "BEISPIEL.DAT"), "rb") as f:
        text = f.read().decode("cp437")
    text = text.replace("B\u00e4rbel\r\n", ODD + "\r\n", 1)
    with open(os.path.join(folder, "BEISPIEL.DAT"), "wb") as f:
        f.write(text.encode("utf-8"))
    with open(os.path.join(folder, "BEISPIEL.ADR"), "wb") as f:
        f.write(ADDRESSES.encode("utf-8"))


def run(folder, args, keys=b""):
    return subprocess.run([TORVEL] + args, cwd=folder, input=keys, capture_output=True,
                          timeout=60)


def check_headers(path):
    """Only the headers a mail of the turn has, each once."""
    with open(path, "rb") as f:
        message = email.message_from_bytes(f.read(), policy=email.policy.default)
    names = sorted(k.lower() for k in message.keys())
    expected = sorted(["from", "to", "subject", "date", "message-id", "x-unsent", "mime-version",
                       "content-type"])
    if names != expected:
        return ["%s: headers %s" % (os.path.basename(path), names)]
    return []


def main():
    work = tempfile.mkdtemp(prefix="torvel-post-mail-")
    output = os.path.join(os.path.dirname(TORVEL), "test-output")
    os.makedirs(output, exist_ok=True)
    failures = []
    try:
        make_game(work)
        made = run(work, ["--formulare", "BEISPIEL"])
        if made.returncode != 0:
            print("FAIL --formulare: %s" % made.stderr.decode("utf-8", "replace"))
            return 1
        start = int(time.time())
        turn = run(work, [], KEYS)
        end = int(time.time()) + 1
        if turn.returncode != 0:
            print("FAIL the turn: %s" % turn.stderr.decode("utf-8", "replace"))
            return 1
        with open(os.path.join(work, "BEISPIEL.AUS"), "rb") as f:
            aus = f.read()
        with open(os.path.join(work, "BEISPIEL.HTM"), "rb") as f:
            htm = f.read()
        post = os.path.join(work, "BEISPIEL.POST")
        mails = sorted(n for n in os.listdir(post) if n.endswith(".eml"))
        if mails != sorted(MAILS):
            failures.append("mails %s, not %s" % (mails, sorted(MAILS)))
        with open(os.path.join(post, "Auswertung.txt"), "rb") as f:
            if f.read() != mail_check.report_text(aus).replace("\n", "\r\n").encode("utf-8"):
                failures.append("Auswertung.txt is not NAME.AUS in UTF-8")
        expect = {"subject": "B\u00f6rsenpartie Beispiel: Auswertung Fr\u00fchjahr 1901",
                  "page_url": "https://example.org/beispiel/zuege/1901-1.htm",
                  "attachment": "BEISPIEL-1901-1.htm", "sender": "Hans Spielleiter",
                  "shown_names": {n: (shown or "") for n, (_, shown) in MAILS.items()},
                  "when": (start, end)}
        attachment = None
        for name in mails:
            path = os.path.join(post, name)
            form_name = name[:-4] + ".txt"
            with open(os.path.join(post, form_name), encoding="utf-8", newline="") as f:
                form = f.read()
            failures += mail_check.check_mail(path, MAILS[name][0], PSEUDONYMS[name], form, aus,
                                              htm, expect)
            failures += check_headers(path)
            attachment = mail_check.attachment_of(path)
        return mail_check.finish(failures, mails, attachment, output, "post-mail-attachment.png")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
