#!/usr/bin/env python3
"""Writes the replies of the mail tests: real mails, each showing one habit of a mail program.

    make_replies.py FORMS CASES

FORMS holds the order forms the test wrote (01-Ahab.txt, 02-Bea.txt, 03-Cora.txt and
old-03-Cora.txt, Cora's form of the turn before). Every case is a folder under CASES, read by the
test as a game's replies folder.
"""

import email.policy
import html
import mailbox
import os
import sys
from email.message import EmailMessage
from email.mime.application import MIMEApplication
from email.mime.base import MIMEBase
from email.mime.message import MIMEMessage
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText
from email.utils import format_datetime
from datetime import datetime, timedelta, timezone

GM = "Spielleiter <gm@example.org>"
AHAB = "Ahab <ahab@example.org>"
BEA = "Bea <bea@example.org>"
CORA = "Cora <cora@example.org>"
DORA = "Dora Bote <dora@example.org>"

BASE = datetime(2024, 4, 1, 10, 0, tzinfo=timezone.utc)


MESSAGE_IDS = iter(range(1, 1000))


def next_message_id():
    return f"<{next(MESSAGE_IDS)}@example.org>"


def date(minutes, offset_hours=0):
    zone = timezone(timedelta(hours=offset_hours))
    return format_datetime((BASE + timedelta(minutes=minutes)).astimezone(zone))


def form(forms, name):
    with open(os.path.join(forms, name), encoding="utf-8") as f:
        return f.read().splitlines()


def filled(lines, values):
    """The form with values[c] after the colon of country c's line."""
    out = []
    for line in lines:
        for country, value in values.items():
            if line.endswith(":") and (line.startswith(f"Land {country},") or
                                       line == f"Land {country}:"):
                line = f"{line} {value}"
        out.append(line)
    return out


def quoted(lines, mark="> "):
    return [mark + line if line else mark.rstrip() for line in lines]


def text(*parts):
    lines = []
    for part in parts:
        lines.extend(part if isinstance(part, list) else [part])
    return "\n".join(lines) + "\n"


def reply(sender, body, minutes=0, subject="Re: Zugformular", charset="utf-8", cte=None,
          offset=0):
    msg = EmailMessage()
    msg["From"] = sender
    msg["To"] = GM
    msg["Subject"] = subject
    msg["Date"] = date(minutes, offset)
    msg["Message-ID"] = next_message_id()
    msg.set_content(body, charset=charset, cte=cte)
    return msg


def headers(msg, sender, minutes=0, subject="Re: Zugformular"):
    msg["From"] = sender
    msg["To"] = GM
    msg["Subject"] = subject
    msg["Date"] = date(minutes)
    msg["Message-ID"] = next_message_id()
    return msg


def save(folder, name, data):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    elif not isinstance(data, bytes):
        # Windows mail programs save with CR LF, the others with LF.
        ends = "\r\n" if name.endswith(".eml") else "\n"
        policy = email.policy.default if isinstance(data, EmailMessage) else email.policy.compat32
        data = data.as_bytes(policy=policy.clone(linesep=ends))
    with open(path, "wb") as f:
        f.write(data)
    return path


def html_only(sender, body):
    msg = headers(EmailMessage(), sender)
    msg.set_content(body, subtype="html")
    return msg


def html_lines(lines):
    return "<br>\n".join(html.escape(line) for line in lines)


def main(forms, cases):
    ahab, bea, cora = form(forms, "01-Ahab.txt"), form(forms, "02-Bea.txt"), form(forms, "03-Cora.txt")
    old_cora = form(forms, "old-03-Cora.txt")
    hello = ["Hallo Spielleiter,", "", "hier mein Zug.", ""]
    case = lambda name: os.path.join(cases, name)

    # Quoted-printable and base64 bodies of plain replies.
    save(case("qp"), "antwort.eml",
         reply(CORA, text(hello, quoted(filled(cora, {1: "+5", 4: "-499"}))), cte="quoted-printable"))
    save(case("base64"), "antwort.eml",
         reply(CORA, text(hello, quoted(filled(cora, {1: "*", 2: "0", 4: "/"}))), cte="base64"))

    # multipart/alternative: the plain part holds a form and counts; where it holds none, the
    # html part does.
    msg = reply(CORA, text(hello, quoted(filled(cora, {1: "+7"}))))
    msg.add_alternative(f"<p>{html_lines(filled(cora, {1: '+9'}))}</p>", subtype="html")
    save(case("alternative"), "antwort.eml", msg)
    msg = reply(CORA, "Mein Zug steht in der HTML-Fassung.\n")
    msg.add_alternative(f"<blockquote>{html_lines(filled(cora, {1: '+9'}))}</blockquote>",
                        subtype="html")
    save(case("alternative_html"), "antwort.eml", msg)

    # An HTML-only reply as Thunderbird writes it: the quoted text mail in a pre.
    body = ("<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">"
            "<style>pre { color: blue }</style></head><body><p>Mein Zug:</p>"
            "<div class=\"moz-cite-prefix\">Am 01.04.24 um 10:00 schrieb Spielleiter:<br></div>"
            "<blockquote type=\"cite\"><pre class=\"moz-quote-pre\" wrap=\"\">"
            + html.escape("\n".join(filled(cora, {1: "-50"}))) + "</pre></blockquote></body></html>")
    save(case("html_only"), "antwort.eml", html_only(CORA, body))

    # Windows-1252 (an en dash before a sale) and ISO-8859-1 (a non-breaking space).
    save(case("windows1252"), "antwort.eml",
         reply(CORA, text("Grüße!", quoted(filled(cora, {1: "\u2013 5"}))), charset="windows-1252",
               cte="8bit"))
    save(case("latin1"), "antwort.eml",
         reply(CORA, text("Grüße!", quoted(filled(cora, {2: "\u00a0+12"}))), charset="iso-8859-1",
               cte="quoted-printable"))
    msg = reply(CORA, text("Grüße!", quoted(filled(cora, {1: "\u2013 5"}))),
                charset="windows-1252", cte="8bit")
    msg.del_param("charset")
    save(case("no_charset"), "antwort.eml", msg)

    # Forwarded by someone else: the forwarded message counts with its own sender and date.
    inner = reply(CORA, text(hello, quoted(filled(cora, {1: "+3"}))), minutes=-60)
    outer = headers(MIMEMultipart(), DORA, subject="Fwd: Zug von Cora")
    outer.attach(MIMEText("Cora bat mich, das weiterzuleiten.\n", "plain", "utf-8"))
    outer.attach(MIMEMessage(inner))
    save(case("forwarded"), "weitergeleitet.eml", outer)

    # Quoted twice: the player answered a reply to the form mail.
    save(case("quoted_twice"), "antwort.eml",
         reply(CORA, text("Hier noch einmal:", "", "> Spielleiter schrieb:",
                          quoted(quoted(filled(cora, {1: "+4"}))))))

    # Gmail: the reply in divs, the quoted form in a blockquote, the value after an &nbsp;.
    divs = "".join(f"<div>{html.escape(line).replace(chr(0xa0), '&nbsp;') or '<br>'}</div>"
                   for line in filled(cora, {1: "\u00a0+6"}))
    body = ("<div dir=\"ltr\"><div>Hier mein Zug.</div><div><br></div></div><br>"
            "<div class=\"gmail_quote\"><div dir=\"ltr\" class=\"gmail_attr\">Am Mo., 1. Apr. 2024 "
            "um 10:00&nbsp;Uhr schrieb Spielleiter &lt;gm@example.org&gt;:<br></div>"
            "<blockquote class=\"gmail_quote\" style=\"margin:0px 0px 0px 0.8ex;border-left:1px "
            "solid rgb(204,204,204);padding-left:1ex\">" + divs + "</blockquote></div>")
    save(case("gmail_html"), "antwort.eml", html_only(CORA, body))

    # A thousand as a German writes it, and the corrected form above the quoted refused one.
    save(case("thousand"), "antwort.eml", reply(CORA, text(hello, quoted(filled(cora, {1: "+1.000"})))))
    save(case("corrected_above"), "antwort.eml",
         reply(CORA, text("Korrigiert:", "", filled(cora, {1: "+10"}), "",
                          "Am 01.04.24 schrieb Spielleiter:", quoted(filled(cora, {1: "+1.000"})))))

    # A bounce that quotes the blank form the game master sent.
    sent = reply(GM, text("Hallo Cora,", "", cora), subject="Zugformular")
    bounce = headers(MIMEMultipart("report", report_type="delivery-status"),
                     "Mail Delivery System <MAILER-DAEMON@example.org>",
                     subject="Undelivered Mail Returned to Sender")
    bounce.attach(MIMEText("This is the mail system. Your message could not be delivered.\n"))
    bounce.attach(MIMEMessage(sent))
    save(case("bounce"), "unzustellbar.eml", bounce)

    # format=flowed: the mail program wrapped a quoted form line at a blank, and with DelSp=yes
    # inside a value, where the blank it added must go again.
    lines = quoted(filled(cora, {1: "+500"}))
    wrapped = []
    for line in lines:
        if line.startswith("> Land 1,"):
            cut = line.index("Bestand ") + len("Bestand ")
            wrapped += [line[:cut], "> " + line[cut:]]
        else:
            wrapped.append(line)
    msg = reply(CORA, text(hello, wrapped), cte="8bit")
    msg.set_param("format", "flowed")
    save(case("flowed"), "antwort.eml", msg)
    lines = quoted(filled(cora, {1: "+1000"}))
    wrapped = []
    for line in lines:
        if line.startswith("> Land 1,"):
            wrapped += [line[:-3] + " ", "> " + line[-3:]]
        else:
            wrapped.append(line)
    msg = reply(CORA, text(hello, wrapped), cte="8bit")
    msg.set_param("format", "flowed")
    msg.set_param("delsp", "yes")
    save(case("flowed_delsp"), "antwort.eml", msg)

    # An mbox with several mails: a corrected second reply, a message Thunderbird marks as
    # deleted, and the game master's own sent copy of a blank form.
    os.makedirs(case("mbox"), exist_ok=True)
    box = mailbox.mbox(os.path.join(case("mbox"), "Posteingang"))
    deleted = reply(BEA, text(hello, quoted(filled(bea, {1: "+3"}))), minutes=20)
    deleted["X-Mozilla-Status"] = "0009"
    for msg in [reply(AHAB, text(hello, quoted(filled(ahab, {1: "+1"}))), minutes=10),
                reply(CORA, text(hello, quoted(filled(cora, {1: "+2"}))), minutes=15),
                deleted,
                reply(CORA, text("Korrektur!", "", quoted(filled(cora, {1: "+4"}))), minutes=30),
                reply(GM, text("Hallo Ahab,", "", ahab), minutes=-100, subject="Zugformular")]:
        box.add(mailbox.mboxMessage(msg))
    box.flush()
    box.close()

    # The Date headers compared in UTC: the later clock text is the earlier mail.
    save(case("utc"), "a.eml", reply(CORA, text(quoted(filled(cora, {1: "+2"}))), minutes=180))
    save(case("utc"), "b.eml",
         reply(CORA, text(quoted(filled(cora, {1: "+4"}))), minutes=150, offset=2))

    # Files without a Date: their modification times.
    a = save(case("mtime"), "a.txt", text(filled(cora, {1: "+1"})))
    b = save(case("mtime"), "b.txt", text(filled(cora, {1: "+2"})))
    os.utime(a, ns=(1_700_000_200_000_000_000, 1_700_000_200_000_000_000))
    os.utime(b, ns=(1_700_000_100_000_000_000, 1_700_000_100_000_000_000))

    # Two replies that cannot be ordered: equal dates; a Date beside a text file.
    save(case("unordered"), "a.eml", reply(CORA, text(quoted(filled(cora, {1: "+1"}))), minutes=5))
    save(case("unordered"), "b.eml", reply(CORA, text(quoted(filled(cora, {1: "+2"}))), minutes=5))
    save(case("unordered"), "c.eml", reply(BEA, text(quoted(filled(bea, {1: "+1"}))), minutes=5))
    save(case("unordered"), "d.txt", text(filled(bea, {1: "+2"})))

    # The later reply refused: the player is refused, never the earlier one taken.
    save(case("later_refused"), "a.eml", reply(CORA, text(quoted(filled(cora, {1: "+1"}))), minutes=5))
    save(case("later_refused"), "b.eml",
         reply(CORA, text(quoted(filled(cora, {1: "+1.000"}))), minutes=50))

    # Another turn's form, a forged Kennung, and another player's genuine form.
    save(case("other_turn"), "antwort.eml", reply(CORA, text(quoted(filled(old_cora, {1: "+1"})))))
    forged = [("Kennung: 1" + line[len("Kennung: 3"):]) if line.startswith("Kennung:") else line
              for line in filled(cora, {1: "+1"})]
    save(case("forged"), "antwort.eml", reply(CORA, text(quoted(forged))))
    save(case("someone_elses"), "antwort.eml", reply(CORA, text(quoted(filled(bea, {1: "+8"})))))

    # Orders as prose above a quoted blank form, and a mail without any form.
    save(case("prose_above_blank"), "antwort.eml",
         reply(CORA, text("Ich kaufe 5 Pfund.", "", quoted(cora))))
    save(case("no_form"), "urlaub.eml",
         reply(CORA, "Ich bin bis zum 10. April im Urlaub.\n", subject="Abwesenheitsnotiz"))

    # Signed, with the form attached, in text files, in an export folder.
    signed = MIMEMultipart("signed", protocol="application/pgp-signature", micalg="pgp-sha256")
    signed.attach(MIMEText(text(quoted(filled(cora, {1: "+11"}))), "plain", "utf-8"))
    signed.attach(MIMEApplication(b"-----BEGIN PGP SIGNATURE-----\n\niQEz\n"
                                  b"-----END PGP SIGNATURE-----\n", "pgp-signature"))
    save(case("signed"), "antwort.eml", headers(signed, CORA))
    mixed = headers(MIMEMultipart(), CORA)
    mixed.attach(MIMEText("Anbei mein Zug.\n", "plain", "utf-8"))
    attached = MIMEText(text(filled(cora, {1: "+12"})).replace("\n", "\r\n"), "plain", "utf-8")
    attached.add_header("Content-Disposition", "attachment", filename="03-Cora.txt")
    mixed.attach(attached)
    save(case("attachment"), "antwort.eml", mixed)

    save(case("text_files"), "cora.txt",
         b"\xff\xfe" + "\r\n".join(filled(cora, {1: "+13"})).encode("utf-16-le"))
    original = reply(AHAB, text(hello, quoted(filled(ahab, {1: "+14"}))))
    save(case("text_files"), "original.txt",
         b"Delivered-To: gm@example.org\r\nReceived: from mx.example.org\r\n" +
         original.as_bytes(policy=email.policy.SMTP))
    save(case("text_files"), "bea.txt",
         text("Bea:", filled(bea, {1: "\u2013 0"})).encode("windows-1252"))
    save(case("export_folder"), os.path.join("Antworten.mbox", "Info.plist"), "<plist/>\n")
    box = mailbox.mbox(os.path.join(case("export_folder"), "Antworten.mbox", "mbox"))
    box.add(mailbox.mboxMessage(reply(CORA, text(quoted(filled(cora, {1: "+15"}))))))
    box.flush()
    box.close()

    # What cannot be read: winmail.dat, an Outlook .msg, encrypted parts, a picture.
    msg = headers(MIMEMultipart(), AHAB)
    msg.attach(MIMEText("Siehe Anhang.\n", "plain", "utf-8"))
    msg.attach(MIMEApplication(b"\x78\x9f\x3e\x22" + bytes(60), "ms-tnef", name="winmail.dat"))
    save(case("not_read"), "outlook.eml", msg)
    save(case("not_read"), "Zug.msg", b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + bytes(504))
    encrypted = headers(MIMEMultipart("encrypted", protocol="application/pgp-encrypted"), BEA)
    encrypted.attach(MIMEApplication("Version: 1\n", "pgp-encrypted"))
    encrypted.attach(MIMEApplication(b"-----BEGIN PGP MESSAGE-----\n\nhQEM\n"
                                     b"-----END PGP MESSAGE-----\n", "octet-stream"))
    save(case("not_read"), "verschluesselt.eml", encrypted)
    smime = headers(MIMEMultipart(), BEA, minutes=1)
    smime.attach(MIMEApplication(b"\x30\x82\x01\x00" + bytes(40), "pkcs7-mime",
                                 smime_type="enveloped-data", name="smime.p7m"))
    save(case("not_read"), "smime.eml", smime)
    picture = reply(AHAB, text(quoted(filled(ahab, {1: "+16"}))))
    picture.add_attachment(b"\x89PNG\r\n\x1a\n" + bytes(32), maintype="image", subtype="png",
                           filename="karte.png")
    save(case("not_read"), "karte.eml", picture)
    save(case("not_read"), "bild.png", b"\x89PNG\r\n\x1a\n" + bytes(32))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
