// The replies as the game master reads them, on standard output and on the console.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/form_test_game.h"
#include "mail_in/replies_text.h"

namespace {

// Checks how the replies to a turn are turned into lines for the game master. The RepliesText
// tests start a game in the global state, fill a RepliesResult by hand and compare the lines made
// from it, so no mail is parsed here. They cover the wording per player, the replacement of
// control characters, and wrapping. The last test takes ScreenText alone, which turns UTF-8 into
// the console's code page. From builds the source of a reply with the defaults for all it does not
// set.
ReplySource From(std::string file, std::string sender, std::string subject = {}) {
  ReplySource source;
  source.file = std::move(file);
  source.facts.sender = std::move(sender);
  source.facts.subject = std::move(subject);
  return source;
}

TEST(RepliesText, EveryPlayerAsOneOfFourThenWhatWasNotTaken) {
  StartFormTestGame();
  game.numPlayers = 4;
  PlayerAt(4).pseudonym = "Dora";
  RepliesResult result;
  // Players are indexed by their number, so element 0 stays unused and a player left untouched,
  // like Dora, reads as "keine Antwort".
  PlayerReply& ahab = result.players[1];
  ahab.kind = ReplyKind::kTaken;
  ahab.form.source = From("ahab.eml", "Ahab <ahab@example.org>");
  PlayerReply& bea = result.players[2];
  bea.kind = ReplyKind::kRefused;
  bea.form.source = From("Posteingang", "Bea <bea@example.org>");
  bea.form.source.place = 4;
  bea.others.push_back({From("bea.txt", ""), 1});
  bea.problems = {{14, "Land 1, England (Pfund, Kurs 1.50, Bestand 100): +1.000",
                   "Land 1: \"+1.000\" ist keine Anzahl: bitte ohne Punkt, Komma und "
                   "Leerzeichen schreiben, zum Beispiel +1000."},
                  {0, "", "Die Zeile von Land 2 (Frankreich) fehlt im Formular."}};
  PlayerReply& cora = result.players[3];
  cora.kind = ReplyKind::kEmptyForm;
  cora.form.source = From("cora.eml", "Cora <cora@example.org>", "Re: Zug");
  cora.form.source.forwarded = true;
  result.withoutForm.push_back(From("urlaub.eml", "Dora <dora@example.org>", "Abwesend"));
  result.notRead.push_back({From("Zug.msg", ""), "eine Outlook-Nachricht (.msg)"});
  EXPECT_EQ(RepliesText(result, "BSP.EIN"),
            (std::vector<std::string>{
                " Antworten in BSP.EIN/:",
                " Spieler 1 (Ahab): Zug übernommen aus \"ahab.eml\", von Ahab <ahab@example.org>.",
                " Spieler 2 (Bea): abgelehnt, \"Posteingang\", Nachricht 4, von Bea",
                "    <bea@example.org>:",
                "    Zwei oder mehr Antworten; die spätere zählt, früher kam:",
                "    \"bea.txt\".",
                "    Zeile 14 \"Land 1, England (Pfund, Kurs 1.50, Be...\": Land 1: \"+1.000\" ist",
                "      keine Anzahl: bitte ohne Punkt, Komma und Leerzeichen schreiben, zum",
                "      Beispiel +1000.",
                "    Die Zeile von Land 2 (Frankreich) fehlt im Formular.",
                " Spieler 3 (Cora): leeres Formular in \"cora.eml\", weitergeleitet, von Cora",
                "    <cora@example.org>, Betreff \"Re: Zug\". Kein Zug: \"0\" heißt kein Handel.",
                " Spieler 4 (Dora): keine Antwort.",
                " Ohne Formular:",
                "    \"urlaub.eml\", von Dora <dora@example.org>, Betreff \"Abwesend\".",
                " Nicht gelesen oder nicht übernommen:",
                "    \"Zug.msg\": eine Outlook-Nachricht (.msg).",
            }));
}

TEST(RepliesText, WhatAMailBringsIsShownWithoutActingOnTheTerminal) {
  StartFormTestGame();
  game.numPlayers = 1;
  RepliesResult result;
  result.players[1].kind = ReplyKind::kTaken;
  // ESC, BEL, CR, LF, the invalid byte 0xFF and the direction override U+202E each become one
  // question mark, though U+202E takes three bytes in UTF-8.
  result.players[1].form.source =
      From("a\x1b[2J\xff.eml", "Ahab \x1b]0;x\x07 \u202e<ahab@example.org>\r\n");
  const std::vector<std::string> lines = RepliesText(result, "BSP.EIN");
  ASSERT_EQ(lines.size(), 3u);
  // The reply wraps once; dropping the four blanks of indent from the second line joins the
  // sentence again.
  EXPECT_EQ(lines[1] + " " + lines[2].substr(4),
            " Spieler 1 (Ahab): Zug übernommen aus \"a?[2J?.eml\", von Ahab ?]0;x? "
            "?<ahab@example.org>??.");
}

TEST(RepliesText, LongTextsWrapAtBlanksAndEveryLineFits) {
  StartFormTestGame();
  game.numPlayers = 1;
  RepliesResult result;
  result.players[1].kind = ReplyKind::kEmptyForm;
  result.players[1].form.source =
      From(std::string(100, 'x') + ".eml", "Ahab", "ä ö ü " + std::string(90, 's'));
  // A sender of 4 MiB must not stretch the output: the exact count of ten lines fails if it is
  // shown uncut.
  result.notRead.push_back({From("f", std::string(1 << 22, 'x')), "nicht lesbar"});
  const std::vector<std::string> lines = RepliesText(result, "BSP.EIN");
  // What a mail brings is shown cut to 120 characters; the lines around it are the program's.
  EXPECT_EQ(lines.size(), 10u);
  for (const std::string& line : lines) {
    std::size_t columns = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and take no column: "ä" is C3 A4, of which
    // only C3 is counted.
    for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_LE(columns, kReplyTextWidth) << line;
    EXPECT_NE(line.back(), ' ') << line;
  }
}

TEST(ScreenText, CodePage437WithAQuestionMarkForWhatItLacks) {
  // The e is written \x65 because a plain e would be read as another hex digit of \xe1. Each of
  // the quotation marks and the euro sign gives one question mark, not one per byte.
  EXPECT_EQ(ScreenText("Grüße „Cora“ €"), "Gr\x81\xe1\x65 ?Cora? ?");
  EXPECT_EQ(ScreenText("a\xff\x1b"), "a??");
}

}  // namespace
