#!/usr/bin/env python3
"""Writes the players' replies of a whole turn into a game's replies folder, real mails made with
Python's email package as mail programs make them (make_replies.py), from the order forms that
the forms library wrote.

    turn_replies.py sample FORMS FOLDER
        the sample game BEISPIEL: Jörg Müller (player 1) sends the orders of the README's key
        script (+200 +150 -50 0 +100 +50 -20) quoted in a reply; Bärbel (2) sends her form back
        blank; the Großer Khan (3) writes a German thousand (+1.000), which refuses his form;
        players 4 and 5 send nothing. A holiday notice without any form lies beside them.
    turn_replies.py bench FORMS FOLDER
        the 20 x 20 game of the figures (bench/make_bench_game.py): every player with orders
        answers with every order in one mbox file, antworten.mbox, in the order of the players.

FORMS holds the forms (01-Name.txt, ...).
"""

import glob
import mailbox
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "bench"))
import make_replies as mails  # noqa: E402

SAMPLE_ORDERS = {1: "+200", 2: "150", 3: "-50", 4: "0", 5: "+100", 6: "50", 7: "-20"}


def player_form(forms, player):
    (path,) = glob.glob(os.path.join(forms, "%02d-*.txt" % player))
    return mails.form(forms, os.path.basename(path))


def sample(forms, folder):
    hello = ["Hallo Spielleiter,", "", "hier mein Zug.", ""]
    joerg = "J\u00f6rg M\u00fcller <joerg@example.org>"
    mails.save(folder, "joerg.eml",
               mails.reply(joerg, mails.text(hello, mails.quoted(
                   mails.filled(player_form(forms, 1), SAMPLE_ORDERS))), minutes=5))
    mails.save(folder, "baerbel.eml",
               mails.reply("B\u00e4rbel <baerbel@example.org>",
                           mails.text(hello, mails.quoted(player_form(forms, 2))), minutes=6))
    mails.save(folder, "khan.eml",
               mails.reply("Khan <khan@example.org>",
                           mails.text(hello, mails.quoted(
                               mails.filled(player_form(forms, 3), {1: "+1.000"}))), minutes=7))
    mails.save(folder, "urlaub.eml",
               mails.reply("Kapit\u00e4nin <kap@example.org>", "Ich bin im Urlaub.\n",
                           subject="Abwesenheitsnotiz", minutes=8))


def bench(forms, folder):
    import make_bench_game as game
    box = mailbox.mbox(os.path.join(folder, "antworten.mbox"))
    for p in range(1, game.PLAYERS + 1):
        if game.no_orders(p):
            continue
        orders = {c: "%+d" % game.order(p, c) for c in range(1, game.COUNTRIES + 1)}
        body = mails.text("Mein Zug:", "", mails.quoted(mails.filled(player_form(forms, p), orders)))
        box.add(mailbox.mboxMessage(
            mails.reply("Spieler %02d <s%02d@example.org>" % (p, p), body, minutes=p)))
    box.flush()
    box.close()


if __name__ == "__main__":
    kind, forms_folder, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    {"sample": sample, "bench": bench}[kind](forms_folder, out)
