"""The file formats of NAME.DAT, NAME.AUS, NAME.TAB and NAME.HTM, laid out from values worked
out by hand, for make_multi_turn.py, which holds the values of each game."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
CRLF = "\r\n"
SEP_DAT = "*" + "-" * 74 + "*"


def cp(text):
    return text.encode("cp437")


# ---------------------------------------------------------------- number texts


def hund(v, w=0):
    """A value in hundredths as text with two decimals, right-aligned in w columns."""
    sign = "-" if v < 0 else ""
    a = abs(v)
    return ("%s%d.%02d" % (sign, a // 100, a % 100)).rjust(w)


def intw(v, w=0):
    return str(v).rjust(w)


def fill(n):
    return " " * max(n, 1)


def sign_char(order):
    return "+" if order > 0 else "-" if order < 0 else " "


# ---------------------------------------------------------------- NAME.DAT


def dat_text(g):
    """g: the persistent state after the run (or as the GM wrote it)."""
    out = [g["name"], g["variant"], g["gm"], SEP_DAT]
    num = lambda v, c: intw(v, 8) + c
    out.append(num(g["season"], " (aktuelle Jahreszeit)"))
    out.append(num(len(g["seasons"]), " (maximale Jahreszeit)"))
    out += g["seasons"]
    out.append(SEP_DAT)
    out.append(num(g["year"], " (aktuelles Spieljahr)"))
    out.append(num(g["last"], " (letztes   Spieljahr)"))
    out.append(SEP_DAT)
    out.append(num(g["ccs"], " (Jahreszeit mit SC-Wechsel)"))
    out.append(num(g["total"], ' (Gesamtzahl an SCs - 0 = "don\'t care")'))
    out.append(num(g["victory"],
                   ' (SC-Siegbedingung  - 0 = "don\'t care", negativ = Wert minus Spieljahr)'))
    out.append(SEP_DAT)
    out.append(num(g["tick"], " (Anzahl ge- bzw. verkaufter WE pro Kursschwankung um 0.01)"))
    out.append(SEP_DAT)
    out.append(num(len(g["countries"]), " (Anzahl der Länder)"))
    out.append(SEP_DAT)
    for (name, cur, rate, centres) in g["countries"]:
        out += [name, cur, num(rate, " (aktueller Kurs)"), num(centres, " (Anzahl Zentren)"),
                SEP_DAT]
    out.append(num(len(g["players"]), " (Anzahl der Spieler)"))
    out.append(SEP_DAT)
    for (pseud, cash, holdings) in g["players"]:
        out.append(pseud)
        out.append(num(cash, " ( * 0.01 Kj Bargeld )"))
        for (h, c) in zip(holdings, g["countries"]):
            out.append(num(h, " (" + c[1] + ")"))
        out.append(SEP_DAT)
    return cp("".join(line + CRLF for line in out))


# ---------------------------------------------------------------- the three reports
#
# A report r holds the state after the turn, before FinishTurn:
#   name, variant, gm, season (name), year, deadline, over (gameOver)
#   countries: list of dicts currency, rate, centres, demand, cps (display text, 2 decimals),
#              largest
#   players:   list of dicts pseud, cash, holdings, orders, flag ("NMR", "RED" or "")
#   money, sp: the ranking tables, one tuple per place: (player index from 0, old place,
#              value after, change after - before)


def old_place(rank, place, n):
    if rank == place:
        return "=" if n < 10 else "=="
    return intw(rank, 1 if n < 10 else 2)


def aus_text(r):
    cs, ps, n = r["countries"], r["players"], len(r["players"])
    pad = 49 - len(r["name"]) - len(r["season"]) - len(r["gm"]) - len(r["deadline"])
    lines = [r["name"] + "  " + r["season"] + "  " + str(r["year"]) + fill(int(pad / 2)) +
             r["gm"] + fill(pad - int(pad / 2)) + " ZAT: " + r["deadline"], ""]
    sep = "=" * (25 + 8 * len(cs))
    lines += [sep, "Pseudonym        Kujambel" + "".join(c["currency"].rjust(8) for c in cs), sep]
    for p in ps:
        line = p["pseud"] + fill(16 - len(p["pseud"])) + hund(p["cash"], 9) + " "
        for c, h, o in zip(cs, p["holdings"], p["orders"]):
            line += " " * 8 if c["rate"] == 0 else intw(h, 7) + sign_char(o)
        line += {"NMR": " NMR", "RED": " RED", "": ""}[p["flag"]]
        lines.append(line)
    lines.append(sep)
    lines.append("Veränderung:" + fill(13) +
                 "".join(" " * 8 if c["rate"] == 0 else intw(c["demand"], 8) for c in cs))
    lines.append(sep)
    lines.append("Neue Kurse:" + fill(14) +
                 "".join(" " * 8 if c["centres"] == 0 else hund(c["rate"], 8) for c in cs))
    lines.append(sep)
    lines.append("Kosten pro SP:" + fill(11) +
                 "".join(" " * 8 if c["centres"] == 0 else c["cps"].rjust(8) for c in cs))
    lines.append(sep)

    def centre_cell(c):
        if c["rate"] == 0:
            return " " * 8
        if c["centres"] == 0:
            return "  EX !  "
        return intw(c["centres"], 6) + "  "

    lines.append("Versorgungszentren:" + fill(8) + "".join(centre_cell(c) for c in cs))
    lines.append(sep)
    lines.append("")
    if r["over"]:
        lines += [" Geldtabelle:" + fill(47) + " Endgültige SP-Tabelle:",
                  " ============" + fill(47) + " " + "=" * 22]
    else:
        lines += [" Geldtabelle:" + fill(47) + " Hochgerechnete SP-Tabelle:",
                  " ============" + fill(47) + " " + "=" * 26]
    for a in range(n):
        (mp, mrank, mval, mdiff) = r["money"][a]
        (sp, srank, sval, sdiff) = r["sp"][a]
        mname, sname = ps[mp]["pseud"], ps[sp]["pseud"]
        money = (intw(a + 1, 3) + ".(" + old_place(mrank, a + 1, n) + ") " + mname +
                 fill(17 - len(mname)) + hund(mval, 11) + " KJ (" + ("+" if mdiff >= 0 else "-") +
                 hund(abs(mdiff), 9) + ")")
        value = intw(int(sval / 100), 9) if r["over"] else hund(sval, 9)
        spe = (intw(a + 1, 3) + ".(" + old_place(srank, a + 1, n) + ") " + sname +
               fill(17 - len(sname)) + value + " SP (" + ("+" if sdiff >= 0 else "-") +
               hund(abs(sdiff), 7) + ")")
        lines.append(money + fill(7) + spe)
    lines.append("")
    return cp("".join(line + CRLF for line in lines))


def tab_text(r):
    cs, ps = r["countries"], r["players"]
    T = "\t"
    lines = ["Pseudonym" + T + "Kujambel" + T + "".join(c["currency"] + T for c in cs)]
    for p in ps:
        line = p["pseud"] + T + hund(p["cash"], 9) + T
        for c, h, o in zip(cs, p["holdings"], p["orders"]):
            line += (str(h) + sign_char(o) if c["rate"] != 0 else " ") + T
        line += p["flag"] or " "
        lines.append(line)
    lines.append("".join((str(c["demand"]) if c["rate"] != 0 else "---") + T for c in cs))
    lines.append("".join((hund(c["rate"]) if c["centres"] != 0 else " ") + T for c in cs))
    lines.append("".join((c["cps"] if c["centres"] != 0 else " ") + T for c in cs))
    lines.append("".join(((str(c["centres"]) if c["centres"] != 0 else "EX !")
                          if c["rate"] != 0 else " ") + T for c in cs))
    lines.append("")
    lines.append("Geldtabelle:")
    for k, (pi, rank, val, diff) in enumerate(r["money"], 1):
        lines.append(T + "%d." % k + T + "(" + ("=" if rank == k else str(rank)) + ")" + T +
                     ps[pi]["pseud"] + T + hund(val) + " KJ" + T + "(" +
                     ("+" if diff >= 0 else "-") + hund(abs(diff)) + ")")
    lines.append("Endgültige SP-Tabelle:" if r["over"] else "Hochgerechnete SP-Tabelle:")
    for k, (pi, rank, val, diff) in enumerate(r["sp"], 1):
        value = str(int(val / 100)) if r["over"] else hund(val)
        lines.append(T + "%d." % k + T + "(" + ("=" if rank == k else str(rank)) + ")" + T +
                     ps[pi]["pseud"] + T + value + " SP" + T + "(" +
                     ("+" if diff >= 0 else "-") + hund(abs(diff)) + ")")
    return cp("".join(line + CRLF for line in lines))


def order_image(order):
    if order > 1000:
        name = "buy1000"
    elif order >= 1:
        name = "buy"
    elif order == 0:
        name = "blank"
    elif order == -500:
        name = "sell500"
    else:
        name = "sell"
    title = "+%d" % order if order > 0 else "-%d" % -order if order < 0 else "0"
    height = 1 if order == 0 else min(15, 4 + (abs(order) - 1) // 500)
    return (' <img src="../%s.gif" alt="" title="%s" height="%d" width="10" />'
            % (name, title, height))


def order_sign_text(order):
    return "+" if order > 0 else "-" if order < 0 else "&nbsp;"


HTML_ESCAPES = {"&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;"}


def html_text(text):
    """A text of the game on the page: & < > " as named references, every other character
    outside printable ASCII as the decimal reference of its code point, which is the character
    the console shows for its code page 437 byte (the page is then plain ASCII)."""
    out = ""
    for ch in text:
        if ch in HTML_ESCAPES:
            out += HTML_ESCAPES[ch]
        elif " " <= ch <= "~":
            out += ch
        else:
            # Only the upper half of code page 437 is its own code point; the texts of these
            # games hold no control characters.
            assert ch.encode("cp437")[0] >= 0x80, repr(ch)
            out += "&#%d;" % ord(ch)
    return out


def htm_text(r):
    cs, ps = r["countries"], r["players"]
    r = dict(r, name=html_text(r["name"]), gm=html_text(r["gm"]),
             variant=html_text(r["variant"]), season=html_text(r["season"]),
             deadline=html_text(r["deadline"]))
    cs = [dict(c, currency=html_text(c["currency"])) for c in cs]
    ps = [dict(p, pseud=html_text(p["pseud"])) for p in ps]
    sy = r["season"] + " " + str(r["year"])
    title = r["name"] + ": B&ouml;rsenz&uuml;ge " + sy
    L = [
        '<?xml version="1.0" encoding="iso-8859-1" ?>',
        '<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.1//EN" '
        '"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd">',
        '<html xmlns="http://www.w3.org/1999/xhtml">',
        "",
        "<head>",
        " <title>" + title + "</title>",
        ' <meta name="Author"           content="' + r["gm"] + '" />',
        ' <meta name="Content-Language" content="de" />',
        ' <meta name="Description"      content="Auswertung der Torvel-Partie ' + title + '" />',
        ' <meta name="Generator"        content="TORVEL/XY 1.72 (die torvel-Entwickler, '
        '2002-08-31 20:59)" />',
        ' <link rel="Stylesheet"        type="text/css" href="../boerse.css" />',
        "</head>",
        "",
        "<body>",
        '<table class="AuswertKopf">',
        " <tr>",
        '  <th id="Partie">' + r["name"] + "</th>",
        '  <th id="GM">GM: ' + r["gm"] + "</th>",
        '  <th id="Spiel">' + r["variant"] + "</th>",
        " </tr>",
        " <tr>",
        '  <th id="Zug">' + sy + "</th>",
        "  <th>&nbsp;</th>",
        '  <th id="ZAT">ZAT: ' + r["deadline"] + "</th>",
        " </tr>",
        "</table>",
        "",
        '<table class="Boerse">',
        ' <tr class="headline"><th>Pseudonym</th><th>Kujambel</th>' +
        "".join("<th>" + c["currency"] + "</th>" for c in cs) + "<th>&nbsp;</th></tr>",
    ]
    for p in ps:
        row = ' <tr><td class="Name">' + p["pseud"] + "</td><td>" + hund(p["cash"]) + "</td>"
        for c, h, o in zip(cs, p["holdings"], p["orders"]):
            if c["rate"] == 0:
                row += "<td>&nbsp;</td>"
                continue
            tag = "th" if c["centres"] > 0 and h == c["largest"] else "td"
            row += "<%s>%d%s%s</%s>" % (tag, h, order_sign_text(o), order_image(o), tag)
        row += "<td>" + (p["flag"] or "&nbsp;") + "</td></tr>"
        L.append(row)
    L.append(' <tr><td colspan="%d"></td></tr>' % (len(cs) + 3))
    L.append(' <tr><td colspan="2">Ver&auml;nderung</td>' +
             "".join("<td>" + (str(c["demand"]) if c["rate"] != 0 else "&nbsp;") + "</td>"
                     for c in cs) + '<td rowspan="4">&nbsp;</td></tr>')
    L.append(' <tr><td colspan="2">Kurse</td>' +
             "".join("<td>" + (hund(c["rate"]) if c["centres"] != 0 else "&nbsp;") + "</td>"
                     for c in cs) + "</tr>")
    L.append(' <tr><td colspan="2">SP-Quotienten</td>' +
             "".join("<td>" + (c["cps"] if c["centres"] != 0 else "&nbsp;") + "</td>"
                     for c in cs) + "</tr>")

    def centre_cell(c):
        if c["rate"] == 0:
            return "&nbsp;"
        return "ex !" if c["centres"] == 0 else str(c["centres"])

    L.append(' <tr><td colspan="2">Versorgungszentren</td>' +
             "".join("<td>" + centre_cell(c) + "</td>" for c in cs) + "</tr>")
    L += ["</table>", "", '<table class="Hochrechnung">', " <caption>Geldtabelle:</caption>"]

    def rank_row(k, pi, rank, value, unit, diff):
        return ("   <tr><td>%d.</td><td>(%s)</td><td class=\"Name\">%s</td><td>%s %s</td>"
                "<td>(%s%s)</td></tr>" % (k, "=" if rank == k else str(rank), ps[pi]["pseud"],
                                          value, unit, "+" if diff >= 0 else "-",
                                          hund(abs(diff))))

    for k, (pi, rank, val, diff) in enumerate(r["money"], 1):
        L.append(rank_row(k, pi, rank, hund(val), "KJ", diff))
    L += ["</table>", '<table class="Hochrechnung">',
          "<caption>Endg&uuml;ltige SP-Tabelle:</caption>" if r["over"]
          else "<caption>Hochgerechnete SP-Tabelle:</caption>"]
    for k, (pi, rank, val, diff) in enumerate(r["sp"], 1):
        value = str(int(val / 100)) if r["over"] else hund(val)
        L.append(rank_row(k, pi, rank, value, "SP", diff))
    L += ["</table>", "", "</body>", "</html>"]
    return cp("".join(line + CRLF for line in L))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def write_run(game_dir, run, keys, report, after_dat):
    d = os.path.join(HERE, game_dir, "run%d" % run)
    write(os.path.join(d, "keys.txt"), keys.encode("utf-8"))
    write(os.path.join(d, "expected.AUS"), aus_text(report))
    write(os.path.join(d, "expected.TAB"), tab_text(report))
    write(os.path.join(d, "expected.HTM"), htm_text(report))
    write(os.path.join(d, "expected.DAT"), dat_text(after_dat))


def P(pseud, cash, holdings, orders, flag=""):
    return dict(pseud=pseud, cash=cash, holdings=holdings, orders=orders, flag=flag)


def C(currency, rate, centres, demand, cps, largest):
    return dict(currency=currency, rate=rate, centres=centres, demand=demand, cps=cps,
                largest=largest)
