#!/usr/bin/env python3
"""Writes a game of 20 players and 20 countries (BENCH.DAT) in its centre season and the key
script of a whole turn (bench_keys.txt): every order of every player typed, two players
without orders, every centre count typed.

usage: make_bench_game.py DIRECTORY [--last-year YEAR]
"""

import os
import sys

PLAYERS = 20
COUNTRIES = 20
SEP = "*" + "-" * 74 + "*"


def holding(p, c):
    return 20 + ((7 * p + 3 * c) % 40) * 10


def order(p, c):
    """A sale of at most 19 units (every holding is at least 20) or a purchase of 10 to 99."""
    if (p + c) % 3 == 0:
        return -(5 + (p * c) % 15)
    return 10 + (p * 13 + c * 7) % 90


def no_orders(p):
    return p % 7 == 0


def game_file(last_year=1910):
    num = lambda v, comment: "%8d%s" % (v, comment)
    lines = ["Benchmark-Partie", "20 Spieler, 20 Länder", "Bernd Bench", SEP,
             num(2, " (aktuelle Jahreszeit)"), num(2, " (maximale Jahreszeit)"),
             "Frühjahr", "Herbst", SEP,
             num(1901, " (aktuelles Spieljahr)"), num(last_year, " (letztes   Spieljahr)"), SEP,
             num(2, " (Jahreszeit mit SC-Wechsel)"),
             num(3 * COUNTRIES, ' (Gesamtzahl an SCs - 0 = "don\'t care")'),
             num(0, ' (SC-Siegbedingung  - 0 = "don\'t care", negativ = Wert minus Spieljahr)'),
             SEP, num(100, " (Anzahl ge- bzw. verkaufter WE pro Kursschwankung um 0.01)"), SEP,
             num(COUNTRIES, " (Anzahl der Länder)"), SEP]
    for c in range(1, COUNTRIES + 1):
        lines += ["Land %02d" % c, "Währ%02d" % c, num(60 + 13 * c, " (aktueller Kurs)"),
                  num(3, " (Anzahl Zentren)"), SEP]
    lines += [num(PLAYERS, " (Anzahl der Spieler)"), SEP]
    for p in range(1, PLAYERS + 1):
        lines += ["Spieler %02d" % p, num(200000 + 1000 * p, " ( * 0.01 Kj Bargeld )")]
        lines += [num(holding(p, c), " (Währ%02d)" % c) for c in range(1, COUNTRIES + 1)]
        lines.append(SEP)
    return "".join(line + "\r\n" for line in lines).encode("cp437")


def keys():
    k = "BENCH\r01.01.2025\r\r"
    for p in range(1, PLAYERS + 1):
        if no_orders(p):
            k += "nj"
            continue
        k += "j"
        for c in range(1, COUNTRIES + 1):
            k += "%+d\r" % order(p, c)
        k += "j"
    k += "3\r" * COUNTRIES + "j"
    k += "\r"
    return k.encode("ascii")


if __name__ == "__main__":
    out = sys.argv[1]
    last_year = int(sys.argv[3]) if len(sys.argv) == 4 and sys.argv[2] == "--last-year" else 1910
    with open(os.path.join(out, "BENCH.DAT"), "wb") as f:
        f.write(game_file(last_year))
    with open(os.path.join(out, "bench_keys.txt"), "wb") as f:
        f.write(keys())
