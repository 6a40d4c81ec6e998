#!/usr/bin/env python3
"""Writes the golden files of the multi-turn games (dreier/, sieg/, rundung/) from values worked
out by hand. Every number below comes from the WORKING.md beside each game's data; the file
formats are laid out by multi_turn_formats.py. Run it from anywhere:
python3 tests/e2e/data/make_multi_turn.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from multi_turn_formats import C, CRLF, HERE, P, cp, dat_text, write, write_run  # noqa: E402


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
