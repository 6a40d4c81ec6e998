// The questions of a new game, typed into the window model.

#include "newgame/new_game_dialogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "newgame/classic_board.h"
#include "newgame/yes_no.h"
#include "state/cp437.h"
#include "state/game_state.h"
#include "state/run_end.h"
#include "support/console_fixture.h"

namespace {

// Blanks around a year are dropped and a sign is allowed, but the value must fit 16 bits. "000001"
// is refused although its value would fit.
TEST(NewGameDialogue, YearsAndCashAsTyped) {
  const struct {
    const char* typed;
    std::optional<int16_t> year;
  } years[] = {
      {"1901", 1901}, {" 1901 ", 1901}, {"+3", 3},      {"-5", -5},    {"32767", 32767},
      {"32768", {}},  {"-32769", {}},   {"", {}},       {"19 01", {}}, {"1901.", {}},
      {"-", {}},      {"x", {}},        {"000001", {}},
  };
  for (const auto& y : years) EXPECT_EQ(YearOf(y.typed), y.year) << y.typed;
  // Amounts are kept in hundredths: "1000.5" becomes 100050, and 21474836.47 is the largest that
  // fits 32 bits. Point and comma both serve as the decimal sign, with digits required on both
  // sides and two decimals at most, so a thousands separator is refused.
  const struct {
    const char* typed;
    std::optional<int32_t> cash;
  } cash[] = {
      {"1000", 100000},
      {"1000.5", 100050},
      {"1000,50", 100050},
      {" 0 ", 0},
      {"0.07", 7},
      {"21474836.47", 2147483647},
      {"21474836.48", {}},
      {"1.000,00", {}},
      {"1.", {}},
      {".5", {}},
      {"-1", {}},
      {"1000.505", {}},
      {"", {}},
      {"zehn", {}},
  };
  for (const auto& c : cash) EXPECT_EQ(CashOf(c.typed), c.cash) << c.typed;
}

// Runs the dialogue with the keys; false when they ran out first.
bool Ask(const std::string& keys) {
  StartTestConsole(keys);
  // The board must be there first, because the dialogue asks only for the names, the years and the
  // players.
  SetUpClassicBoard();
  try {
    AskNewGame("KUESTE");
    return true;
  } catch (const RunEnd& end) {
    // Running out of keys is the one error stop accepted here. Tests use it on purpose to halt the
    // dialogue at a question and look at the screen as it stands.
    EXPECT_EQ(end.exitCode, kExitInputEnded);
    return false;
  }
}

TEST(NewGameDialogue, TheHeaderScreenAndAReasonForAWrongYear) {
  // 1904 lies before 1905 and is refused. The keys end there, so the screen shows the repeated
  // question.
  EXPECT_FALSE(Ask("Nordsee\rUte\r1905\r1904\r"));
  EXPECT_EQ(TrimmedLine(2), " Neue Partie KUESTE.DAT");
  EXPECT_EQ(TrimmedLine(4), " Partiename: Nordsee");
  EXPECT_EQ(TrimmedLine(5), " Spielleiter (GM): Ute");
  EXPECT_EQ(TrimmedLine(6), " Erstes Spieljahr: 1905");
  EXPECT_EQ(TrimmedLine(7), " Letztes Spieljahr:");  // asked again
  EXPECT_EQ(TrimmedLine(23),
            " Länder, Kurse und Zentren wie in der Beispielpartie; in der Datei zu ändern"_cp);
  EXPECT_EQ(TrimmedLine(24), " Das letzte Spieljahr darf nicht vor dem ersten liegen");
  // The name fills columns 14 to 20 behind " Partiename: ", so this is its last letter.
  EXPECT_EQ(ScreenCell(20, 4).attr, kInputAttr);  // what was typed, in the input colours
  // Column 21 is the first behind the question and its blank: the refused year has been erased and
  // typing starts afresh.
  EXPECT_EQ(WhereX(), 21);
  EXPECT_EQ(WhereY(), 7);
}

TEST(NewGameDialogue, PlayersComeNineAPageAndEndWithAnEmptyPseudonym) {
  std::string keys = "Nordsee\rUte\r1905\r1910\r";
  // Ten players, one more than a page holds, so player 10 appears at the top of a new page in row
  // 4.
  for (int p = 1; p <= 10; ++p)
    keys += "Spieler" + std::to_string(p) + "\r" + std::to_string(p) + "\r";
  keys += "Elf\rviel\r";  // a cash that is no amount is asked again
  EXPECT_FALSE(Ask(keys));
  EXPECT_EQ(TrimmedLine(2), " Neue Partie KUESTE.DAT: die Spieler");
  EXPECT_EQ(TrimmedLine(4), " Pseudonym von Spieler 10: Spieler10");
  EXPECT_EQ(TrimmedLine(5), " Bargeld von Spieler 10 in Kj: 10");
  EXPECT_EQ(TrimmedLine(6), " Pseudonym von Spieler 11: Elf");
  EXPECT_EQ(TrimmedLine(7), " Bargeld von Spieler 11 in Kj:");
  EXPECT_EQ(TrimmedLine(8), "");  // the page before is gone
  EXPECT_EQ(TrimmedLine(24), " Bitte einen Betrag in Kj eingeben, etwa 1000 oder 1000.50");

  // The dialogue runs again from the start with the same keys, now with a valid amount for player
  // 11 after the refused one. Blanks must count as an empty pseudonym, or the keys would run out
  // and Ask would return false.
  EXPECT_TRUE(Ask(keys + "11\r   \r"));  // a pseudonym of blanks ends the list too
  EXPECT_EQ(game.numPlayers, 11);
  EXPECT_EQ(PlayerAt(11).pseudonym, "Elf");
  EXPECT_EQ(PlayerAt(11).cash, 1100);
  EXPECT_EQ(PlayerAt(3).cash, 300);
  EXPECT_EQ(game.gameName, "Nordsee");
  EXPECT_EQ(game.gameMasterName, "Ute");
  EXPECT_EQ(game.currentYear, 1905);
  EXPECT_EQ(game.lastYear, 1910);
  // The reason for the refused amount is gone once a valid one has been typed.
  EXPECT_EQ(TrimmedLine(24), "");
}

TEST(NewGameDialogue, TheTwentiethPlayerEndsTheList) {
  std::string keys = "N\rU\r1\r2\r";
  // No empty pseudonym follows the twentieth player. A question for a twenty-first would find no
  // keys left and make Ask return false.
  for (int p = 1; p <= 20; ++p) keys += "P" + std::to_string(p) + "\r0\r";
  ASSERT_TRUE(Ask(keys));
  EXPECT_EQ(game.numPlayers, 20);
  // The list has two columns of ten, so players 1 and 11 share row 10 and players 10 and 20 share
  // row 19.
  ShowNewGame("KUESTE");
  EXPECT_EQ(TrimmedLine(10),
            "  1 P1                         0.00 Kj  11 P11                        0.00 Kj");
  EXPECT_EQ(TrimmedLine(19),
            " 10 P10                        0.00 Kj  20 P20                        0.00 Kj");
  EXPECT_EQ(TrimmedLine(4), " Partiename: N (Diplomacy mit Börse,  GM: U)"_cp);
  EXPECT_EQ(TrimmedLine(5), " Spieljahre 1 bis 2; der erste Zug: Frühjahr 1"_cp);
  EXPECT_EQ(TrimmedLine(7),
            " England, Frankreich, Deutschland, Italien, Österreich-Ungarn, Rußland, Türkei"_cp);
  EXPECT_EQ(WhereY(), 21);
}

TEST(NewGameDialogue, InAKeyScriptOnlyAnAnswerAnswersTheQuestion) {
  // A special key arrives as two characters, a zero and a code. Its string needs the explicit
  // length 2, as a plain literal would end at the zero.
  const struct {
    std::string keys;
    std::string message;  // empty: answered
    bool yes;
  } cases[] = {
      {"j", "", true},
      {"N", "", false},
      {"\r", " Fehler: Auf die Frage \"Anlegen ?\" kam <Return> statt j oder n.", false},
      {" ", " Fehler: Auf die Frage \"Anlegen ?\" kam ein Leerzeichen statt j oder n.", false},
      {"y", " Fehler: Auf die Frage \"Anlegen ?\" kam \"y\" statt j oder n.", false},
      {std::string("\0H", 2),
       " Fehler: Auf die Frage \"Anlegen ?\" kam eine Sondertaste statt j oder n.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    StartTestConsole(c.keys);
    try {
      EXPECT_EQ(AskNewGameYesNo(" Anlegen ?"), c.yes);
      // Reached only when the question was answered, so a case that expects a message fails here
      // if its key was accepted.
      EXPECT_EQ(c.message, "");
      EXPECT_EQ(TrimmedLine(1), " Anlegen ? (j/n) :");
    } catch (const RunEnd& end) {
      // A wrong key in a script stops the run with an error. If the question were asked again
      // instead, the keys would run out and the exit code would be kExitInputEnded.
      EXPECT_EQ(end.exitCode, kExitError);
      EXPECT_EQ(end.message, c.message);
    }
  }
}

}  // namespace
