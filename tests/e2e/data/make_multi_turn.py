#!/usr/bin/env python3
"""Writes the golden files of the multi-turn games (dreier/, sieg/) from values worked out by
hand. Every number below comes from the WORKING.md beside each game's data; this script only
lays them out in the file formats of NAME.DAT, NAME.AUS, NAME.TAB and NAME.HTM and writes the
key scripts. Run it from anywhere: python3 tests/e2e/data/make_multi_turn.py
"""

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


# ================================================================ Dreierspiel (dreier/)
# Keys: "\r" Enter, "\x1b" Esc, "\x7f" and "\x08" Backspace. Extra keys that the dialogues
# refuse or ignore ("y" at a yes/no question, "x" in an order field) change nothing.

DREIER = dict(name="Dreierspiel", variant="Drei Länder mit Börse", gm="Grete Müller",
              seasons=["Frühjahr", "Herbst"], last=1902, ccs=2, total=18, victory=0, tick=10)
NAMES = ("Nordland", "Krone"), ("Südreich", "Taler"), ("Westmark", "Gulden")


def dreier_dat(season, year, rates_centres, players):
    g = dict(DREIER, season=season, year=year)
    g["countries"] = [(n, c, rc[0], rc[1]) for (n, c), rc in zip(NAMES, rates_centres)]
    g["players"] = players
    return g


def dreier_report(season, year, deadline, countries, players, money, sp, over=False):
    return dict(name=DREIER["name"], variant=DREIER["variant"], gm=DREIER["gm"], season=season,
                year=year, deadline=deadline, over=over, countries=countries, players=players,
                money=money, sp=sp)


def make_dreier():
    # The game file as the GM wrote it: Frühjahr 1901.
    write(os.path.join(HERE, "dreier", "DREIERSP.DAT"),
          dat_text(dreier_dat(1, 1901, [(100, 3), (301, 8), (250, 5)],
                              [("Anna", 150, [300, 100, 0]), ("Bert", 20000, [0, 0, 100]),
                               ("Carla", 5000, [200, 50, 40])])))

    # Run 1: Frühjahr 1901. Anna's first pass (N -100, S +50, W 0) is cut and rejected with
    # "n"; her second pass is N -100, S +30, W 0. Bert N +140, S 0, W +56 (cut to 99 and 39).
    # Carla N 0 ("7", Esc, "0"), S "*" (-50), W +20 ("2", "9", Backspace, "0").
    keys = ("DREIERSPIEL\r15.03.2024\r\r"
            "j-100\r50\r0\rn"
            "yj-100\rx30\r0\ryj"
            "j140\r0\r+56\rj"
            "j7\x1b0\r*29\x7f0\rj"
            "\r")
    countries = [C("Krone", 100, 3, -1, "33.33", 200), C("Taler", 299, 8, -20, "37.38", 130),
                 C("Gulden", 255, 5, 59, "51.00", 139)]
    players = [P("Anna", 1120, [200, 130, 0], [-100, 30, 0]),
               P("Bert", 350, [99, 0, 139], [99, 0, 39], "RED"),
               P("Carla", 15050, [200, 0, 60], [0, -50, 20])]
    money = [(0, 1, 59990, -260), (2, 2, 50350, 300), (1, 3, 45695, 695)]
    sp = [(0, 1, 1674, -31), (2, 2, 1352, 2), (1, 3, 1003, -97)]
    after = dreier_dat(2, 1901, [(100, 3), (299, 8), (255, 5)],
                       [("Anna", 1120, [200, 130, 0]), ("Bert", 350, [99, 0, 139]),
                        ("Carla", 15050, [200, 0, 60])])
    write_run("dreier", 1, keys,
              dreier_report("Frühjahr", 1901, "15.03.2024", countries, players, money, sp), after)

    # Run 2: Herbst 1901, centre change. Anna NMR. Bert N 0, S +25, W "*" (-139). Carla N "-0",
    # S +40, W 0. Centres: N 4, S 9, W 6 (total 19) rejected with "n"; then N 6, S 9, W 0.
    keys = ("DREIERSP\r29.03.2024\r\r"
            "nj"
            "j0\r25\r*j"
            "j-0\r40\r0\rj"
            "4\r9\r6\rn"
            "6\r9\r0\rj"
            "\r")
    countries = [C("Krone", 80, 6, -200, "13.33", 200), C("Taler", 293, 9, -65, "32.56", 40),
                 C("Gulden", 242, 0, -139, "", 60)]
    players = [P("Anna", 59990, [0, 0, 0], [-200, -130, 0], "NMR"),
               P("Bert", 28320, [99, 25, 0], [0, 25, -139]),
               P("Carla", 3090, [200, 40, 60], [0, 40, 0])]
    money = [(0, 1, 59990, 0), (1, 3, 43565, -2130), (2, 2, 30810, -19540)]
    sp = [(0, 1, 4499, 2825), (1, 3, 2943, 1940), (2, 2, 1792, 440)]
    after = dreier_dat(1, 1902, [(80, 6), (293, 9), (0, 0)],
                       [("Anna", 59990, [0, 0, 0]), ("Bert", 28320, [99, 25, 0]),
                        ("Carla", 3090, [200, 40, 0])])
    write_run("dreier", 2, keys,
              dreier_report("Herbst", 1901, "29.03.2024", countries, players, money, sp), after)

    # Run 3: Frühjahr 1902. Anna N +700, S +13. Bert N +826 (cut to 354), S 0. Carla N -150,
    # S +30. Westmark is out: no fields.
    keys = ("DREIERSP\r12.04.2024\r\r"
            "j700\r13\rj"
            "j826\r0\rj"
            "j-150\r30\rj"
            "\r")
    countries = [C("Krone", 170, 6, 904, "28.33", 700), C("Taler", 297, 9, 43, "33.00", 70),
                 C("Gulden", 0, 0, 0, "", 0)]
    players = [P("Anna", 181, [700, 13, 0], [700, 13, 0]),
               P("Bert", 0, [453, 25, 0], [354, 0, 0], "RED"),
               P("Carla", 6300, [50, 70, 0], [-150, 30, 0])]
    money = [(0, 1, 123042, 63052), (1, 2, 84435, 40870), (2, 3, 35590, 4780)]
    sp = [(0, 1, 4323, -176), (1, 2, 2943, 0), (2, 3, 1152, -640)]
    after = dreier_dat(2, 1902, [(170, 6), (297, 9), (0, 0)],
                       [("Anna", 181, [700, 13, 0]), ("Bert", 0, [453, 25, 0]),
                        ("Carla", 6300, [50, 70, 0])])
    write_run("dreier", 3, keys,
              dreier_report("Frühjahr", 1902, "12.04.2024", countries, players, money, sp), after)

    # Run 4: Herbst 1902, the last year's centre season. Deadline typed in UTF-8. Anna N "/"
    # (-499), S 0. Bert N +50 with no money (cut to 0), S 0. Carla NMR. Centres N 8, S "12",
    # Backspace, "0".
    keys = ("DREIERSP\rEnde März\r\r"
            "j/0\rj"
            "j50\r0\rj"
            "nj"
            "8\r12\x080\rj"
            "\r")
    countries = [C("Krone", 116, 8, -549, "14.50", 453), C("Taler", 290, 10, -70, "29.00", 25),
                 C("Gulden", 0, 0, 0, "", 0)]
    players = [P("Anna", 85011, [201, 13, 0], [-499, 0, 0]),
               P("Bert", 0, [453, 25, 0], [0, 0, 0], "RED"),
               P("Carla", 35590, [0, 0, 0], [-50, -70, 0], "NMR")]
    money = [(0, 1, 112097, -10945), (1, 2, 59798, -24637), (2, 3, 35590, 0)]
    sp = [(1, 2, 3200, 257), (0, 1, 1600, -2723), (2, 3, 0, -1152)]
    after = dreier_dat(1, 1903, [(116, 8), (290, 10), (0, 0)],
                       [("Anna", 85011, [201, 13, 0]), ("Bert", 0, [453, 25, 0]),
                        ("Carla", 35590, [0, 0, 0])])
    write_run("dreier", 4, keys,
              dreier_report("Herbst", 1902, "Ende März", countries, players, money, sp,
                            over=True), after)


# ================================================================ Siegpartie (sieg/)

SIEG = dict(name="Siegpartie", variant="Kurzspiel um den Sieg", gm="Ida", seasons=["Sommer"],
            last=9, ccs=1, total=0, victory=-8, tick=50)
SIEG_NAMES = ("Ostland", "Rubel"), ("Inselreich", "Pfund"), ("Bergland", "Franken")

# The game file as the GM typed it, not in the writer's form (see WORKING.md).
SIEG_HANDWRITTEN = [
    "Siegpartie",
    "Kurzspiel um den Sieg",
    "Ida",
    "*---- Kalender ----*",
    "1 (aktuelle Jahreszeit)",
    "       1 (maximale Jahreszeit)",
    "Sommer",
    "",
    "   1 Jahr",
    "   9 letztes Jahr",
    "*",
    "1",
    "0 keine Gesamtzahl",
    "  -8 Sieg mit 8 minus Spieljahr Zentren",
    "*--------------------------------------------------------------------------*",
    "50",
    "*--------------------------------------------------------------------------*",
    "       3 (Anzahl der Länder)",
    "*--------------------------------------------------------------------------*",
    "Ostland",
    "Rubel",
    "     $78 (aktueller Kurs, hexadezimal)",
    "       4 (Anzahl Zentren)",
    "*--------------------------------------------------------------------------*",
    "Inselreich",
    "Pfund",
    "     +90",
    "6",
    "*--------------------------------------------------------------------------*",
    "Bergland",
    "Franken",
    "       0 (aktueller Kurs)",
    "       0 (Anzahl Zentren)",
    "*---- Spieler ----*",
    "",
    "       4 (Anzahl der Spieler)",
    "*--------------------------------------------------------------------------*",
    "Ede",
    "   30000 ( * 0.01 Kj Bargeld )",
    "     100 (Rubel)",
    "     200 (Pfund)",
    "       0 (Franken)",
    "*--------------------------------------------------------------------------*",
    "Fritz",
    "   10000 ( * 0.01 Kj Bargeld )",
    "     300 (Rubel)",
    "     200 (Pfund)",
    "       0 (Franken)",
    "*--------------------------------------------------------------------------*",
    "Gina",
    "   48000 ( * 0.01 Kj Bargeld )",
    "     100 (Rubel)",
    "       0 (Pfund)",
    "       0 (Franken)",
    "*--------------------------------------------------------------------------*",
    "Hugo",
    "   28000 ( * 0.01 Kj Bargeld )",
    "     300 (Rubel)",
    "       0 (Pfund)",
    "      50 (Franken, aus alter Zeit)",
    "*--------------------------------------------------------------------------*",
]


def sieg_dat(year, rates_centres, players):
    g = dict(SIEG, season=1, year=year)
    g["countries"] = [(n, c, rc[0], rc[1]) for (n, c), rc in zip(SIEG_NAMES, rates_centres)]
    g["players"] = players
    return g


def sieg_report(year, deadline, countries, players, money, sp, over=False):
    return dict(name=SIEG["name"], variant=SIEG["variant"], gm=SIEG["gm"], season="Sommer",
                year=year, deadline=deadline, over=over, countries=countries, players=players,
                money=money, sp=sp)


def make_sieg():
    write(os.path.join(HERE, "sieg", "sieg.DAT"),
          cp("".join(line + CRLF for line in SIEG_HANDWRITTEN)))

    # Run 1: year 1. Ede R +50, P +100. Fritz NMR. Gina R 0, P +600 (cut to 533). Hugo R -120,
    # P 0. Centres R "006", P 5.
    keys = ("sieg\r01.06.2024\r\r"
            "j50\r100\rj"
            "nj"
            "j0\r600\rj"
            "j-120\r0\rj"
            "006\r5\rj"
            "\r")
    countries = [C("Rubel", 113, 6, -370, "18.83", 180), C("Pfund", 98, 5, 433, "19.60", 533),
                 C("Franken", 0, 0, 0, "", 50)]
    players = [P("Ede", 15000, [150, 300, 0], [50, 100, 0]),
               P("Fritz", 64000, [0, 0, 0], [-300, -200, 0], "NMR"),
               P("Gina", 30, [100, 533, 0], [0, 533, 0], "RED"),
               P("Hugo", 42400, [180, 0, 50], [-120, 0, 0])]
    money = [(1, 1, 64000, 0), (2, 3, 63564, 3564), (3, 2, 62740, -1260), (0, 4, 61350, 1350)]
    sp = [(1, 3, 3398, 331), (3, 4, 3331, 264), (2, 2, 3267, -333), (0, 1, 3196, -404)]
    after = sieg_dat(2, [(113, 6), (98, 5), (0, 0)],
                     [("Ede", 15000, [150, 300, 0]), ("Fritz", 64000, [0, 0, 0]),
                      ("Gina", 30, [100, 533, 0]), ("Hugo", 42400, [180, 0, 0])])
    write_run("sieg", 1, keys, sieg_report(1, "01.06.2024", countries, players, money, sp),
              after)

    # Run 2: year 2, victory. Ede R "*" (-150), P +70. Fritz R +300, P +300. Gina NMR. Hugo R 0,
    # P +400. Centres R 7, P 6.
    keys = ("sieg\r01.07.2024\r\r"
            "j*70\rj"
            "j300\r300\rj"
            "nj"
            "j0\r400\rj"
            "7\r6\rj"
            "\r")
    countries = [C("Rubel", 114, 7, 50, "16.29", 300), C("Pfund", 103, 6, 270, "17.17", 400),
                 C("Franken", 0, 0, 0, "", 0)]
    players = [P("Ede", 25090, [0, 370, 0], [-150, 70, 0]),
               P("Fritz", 700, [300, 300, 0], [300, 300, 0]),
               P("Gina", 60330, [0, 33, 0], [-100, -500, 0], "NMR"),
               P("Hugo", 3200, [180, 400, 0], [0, 400, 0])]
    money = [(1, 1, 65800, 1800), (3, 3, 64920, 2180), (2, 2, 63729, 165), (0, 4, 63200, 1850)]
    sp = [(1, 1, 3900, 502), (3, 2, 3100, -231), (0, 4, 1800, -1396), (2, 3, 0, -3267)]
    after = sieg_dat(3, [(114, 7), (103, 6), (0, 0)],
                     [("Ede", 25090, [0, 370, 0]), ("Fritz", 700, [300, 300, 0]),
                      ("Gina", 60330, [0, 33, 0]), ("Hugo", 3200, [180, 400, 0])])
    write_run("sieg", 2, keys,
              sieg_report(2, "01.07.2024", countries, players, money, sp, over=True), after)

    # Run 3: year 3, after the end: nobody sends orders, centres R 4, P 5; Inselreich wins
    # again.
    keys = ("sieg\r01.08.2024\r\r"
            "njnjnjnj"
            "4\r5\rj"
            "\r")
    countries = [C("Rubel", 105, 4, -480, "26.25", 0), C("Pfund", 81, 5, -1103, "16.20", 0),
                 C("Franken", 0, 0, 0, "", 0)]
    players = [P("Ede", 63200, [0, 0, 0], [0, -370, 0], "NMR"),
               P("Fritz", 65800, [0, 0, 0], [-300, -300, 0], "NMR"),
               P("Gina", 63729, [0, 0, 0], [0, -33, 0], "NMR"),
               P("Hugo", 64920, [0, 0, 0], [-180, -400, 0], "NMR")]
    money = [(1, 1, 65800, 0), (3, 2, 64920, 0), (2, 3, 63729, 0), (0, 4, 63200, 0)]
    sp = [(0, 4, 0, -3761), (1, 1, 0, -3943), (2, 2, 0, -3902), (3, 3, 0, -3856)]
    after = sieg_dat(4, [(105, 4), (81, 5), (0, 0)],
                     [("Ede", 63200, [0, 0, 0]), ("Fritz", 65800, [0, 0, 0]),
                      ("Gina", 63729, [0, 0, 0]), ("Hugo", 64920, [0, 0, 0])])
    write_run("sieg", 3, keys,
              sieg_report(3, "01.08.2024", countries, players, money, sp, over=True), after)


# ================================================================ Rundungspartie (rundung/)

RUNDUNG = dict(name="Rundungspartie", variant="Grenzfälle", gm="Rudi Rund",
               seasons=["Sommer", "Winter"], last=1960, ccs=1, total=0, victory=0, tick=1000)
RUNDUNG_NAMES = ("Xanadu", "Dukat"), ("Yarkand", "Tael"), ("Zabul", "Zloty")
RUNDUNG_PLAYERS = ["Ada", "Bonifatius Bauer", "Cyprian von Zabul", "Dora", "Emil", "Fiona",
                   "Gustav", "Hanna", "Ivo", "Jule"]


def rundung_dat(season, year, players):
    g = dict(RUNDUNG, season=season, year=year)
    g["countries"] = [(n, c, rate, centres) for (n, c), (rate, centres)
                      in zip(RUNDUNG_NAMES, [(160, 40), (163, 40), (100, 3)])]
    g["players"] = players
    return g


def make_rundung():
    cash = [10, 14, 8002, 100, 600, 800, 1000, 1200, 1400, 1600]
    holdings = [[0, 0, 0]] * 3 + [[0, 0, 100]] + [[0, 0, 0]] * 6
    write(os.path.join(HERE, "rundung", "RUNDUNG.DAT"),
          dat_text(rundung_dat(2, 1950, [(n, c, h) for n, c, h
                                         in zip(RUNDUNG_PLAYERS, cash, holdings)])))
    keys = ("RUNDUNG\r20.01.1951\r\r"
            "j0\r0\r0\rj"
            "j0\r0\r0\rj"
            "j50\r0\r80\rj"
            + "nj" * 7 +
            "\r")
    countries = [C("Dukat", 160, 40, 25, "4.00", 25), C("Tael", 163, 40, 0, "4.07", 0),
                 C("Zloty", 100, 3, -60, "33.33", 40)]
    cash_after = [10, 14, 2, 10100, 600, 800, 1000, 1200, 1400, 1600]
    holdings_after = [[0, 0, 0], [0, 0, 0], [25, 0, 40]] + [[0, 0, 0]] * 7
    orders = [[0, 0, 0], [0, 0, 0], [25, 0, 40], [0, 0, -100]] + [[0, 0, 0]] * 6
    flags = ["", "", "RED"] + ["NMR"] * 7
    players = [P(n, c, h, o, f) for n, c, h, o, f
               in zip(RUNDUNG_PLAYERS, cash_after, holdings_after, orders, flags)]
    # (player from 0, old place, value after, change)
    money = [(3, 1, 10100, 0), (2, 2, 8002, 0), (9, 3, 1600, 0), (8, 4, 1400, 0),
             (7, 5, 1200, 0), (6, 6, 1000, 0), (5, 7, 800, 0), (4, 8, 600, 0), (1, 9, 14, 0),
             (0, 10, 10, 0)]
    sp = [(3, 4, 2525, 2200), (2, 1, 1120, -880), (9, 2, 400, 0), (8, 3, 350, 0),
          (7, 5, 300, 0), (6, 6, 250, 0), (5, 7, 200, 0), (4, 8, 150, 0), (1, 9, 4, 0),
          (0, 10, 2, 0)]
    report = dict(name=RUNDUNG["name"], variant=RUNDUNG["variant"], gm=RUNDUNG["gm"],
                  season="Winter", year=1950, deadline="20.01.1951", over=False,
                  countries=countries, players=players, money=money, sp=sp)
    after = rundung_dat(1, 1951, [(n, c, h) for n, c, h
                                  in zip(RUNDUNG_PLAYERS, cash_after, holdings_after)])
    write_run("rundung", 1, keys, report, after)


if __name__ == "__main__":
    make_dreier()
    make_sieg()
    make_rundung()
